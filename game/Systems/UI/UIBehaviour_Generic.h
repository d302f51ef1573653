#pragma once
#include <string>
#include <vector>

#include "engine/core/Subscriptions.h"
#include "game/Systems/Core/Events/PopupEvent.h"
#include "game/Systems/UI/UIBehaviour.h"

namespace engine {
class Button;
class Text;
}  // namespace engine
namespace Orvane::Systems::Core::Events {
class SimpleEvent;
}

// The generic popup: a panel with a title, a description and buttons copied from a template
// on demand. It opens by switching the machine to its pop-up state and closes by switching
// back to the state it opened over.
class UIBehaviour_Generic : public UIBehaviour {
 public:
  using GenericButton = ::GenericButton;

  Orvane::Systems::Core::PopupEvent* _popupEvent = nullptr;
  Orvane::Systems::Core::Events::SimpleEvent* _popupCloseEvent = nullptr;
  Orvane::Systems::UI::UISystem* _system = nullptr;
  Orvane::Systems::UI::UIState* _state = nullptr;
  engine::Handle<engine::Text> _title;
  engine::Handle<engine::Text> _description;
  engine::Handle<engine::Button> _button;

  void OnEnable() override;
  void OnDisable() override;
  void VisitFields(engine::FieldVisitor& v) override;

  void Open(const std::string& title, const std::string& description, const std::vector<GenericButton>& buttons);
  void Close();
  // Developer entries with sample texts and one "Close" button.
  void TestShort();
  void TestLong();

  const std::vector<engine::Handle<engine::Button>>& buttons() const { return _buttons; }

 private:
  Orvane::Systems::UI::UIState* _cachedState = nullptr;
  std::vector<engine::Handle<engine::Button>> _buttons;
  engine::Subscriptions<2> _subscriptions;
};
