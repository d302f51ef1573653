#pragma once
#include <vector>

#include "engine/core/CallbackList.h"
#include "engine/core/Component.h"
#include "engine/core/Object.h"
#include "engine/core/Subscriptions.h"
#include "engine/math/Vector2.h"
#include "engine/math/Vector3.h"
#include "engine/ui/LayoutRule.h"
#include "game/Systems/UI/ScreenTransition.h"

namespace engine {
class CanvasGroup;
class GameObject;
class RectTransform;
}  // namespace engine

namespace Orvane::Systems::UI {
class UIState;
class UISystem;
class UIBehaviour_Component;
}  // namespace Orvane::Systems::UI

class UIAnimateable;

// A screen panel: open in the states it lists, closed in the others (pop-ups it does not
// list leave it as it is). Opening and closing move, fade or scale its "Content" child with
// the panel's transition over `time` seconds of game time, pop in its marked children and
// drive its panel components. Overlapping transitions are not tracked: a new one starts its
// tweens at once beside the running ones. A panel in transition takes no presses (its canvas
// group blocks no hits until it has opened). When the screen changes size, a closed panel's
// content moves to the new off-screen point (Relayout).
class UIBehaviour : public engine::Behaviour, public engine::LayoutRule {
 public:
  Orvane::Systems::UI::UISystem* uiSystem = nullptr;
  std::vector<Orvane::Systems::UI::UIState*> activeStates;
  ScreenTransition transition = ScreenTransition::FromLeft;
  float time = 0;
  Orvane::Systems::UI::UIState* currentActiveState = nullptr;
  // Handles: a component destroyed after the gathering is skipped.
  std::vector<engine::Handle<Orvane::Systems::UI::UIBehaviour_Component>> comps;
  engine::CallbackList<> onOpen;
  engine::CallbackList<> onClose;

  void OnEnable() override;
  void OnDisable() override;
  void Start() override;
  void VisitFields(engine::FieldVisitor& v) override;
  void Relayout() override;

  virtual void UISystem_OnStateChanged(Orvane::Systems::UI::UIState* state);
  virtual void OnOpened();
  virtual void OnClosed();

  void AssignReferences();
  void ActivateContent();
  void DeactivateContent();
  engine::Vector3 GetInactivePoint();
  engine::Vector2 ViewportSize();
  void InstantShow();
  void InstantHide();
  // Developer entry: activates a random state of activeStates.
  void TestActivate();

  bool isOpen() const { return _isOpen; }
  engine::GameObject* content() const { return _content.get(); }
  engine::Vector3 activePoint() const { return _activePoint; }
  engine::Vector3 inactivePoint() const { return _inactivePoint; }
  engine::RectTransform* _Canvas();
  const std::vector<engine::Handle<UIAnimateable>>& _Animateables();

 protected:
  bool _isOpen = false;

 private:
  bool _setUp = false;
  engine::Handle<engine::CanvasGroup> _canvasGroup;
  engine::Handle<engine::GameObject> _content;
  engine::Vector3 _activePoint;
  engine::Vector3 _inactivePoint;
  engine::Handle<engine::RectTransform> _canvas;
  std::vector<engine::Handle<UIAnimateable>> _animateables;
  bool _animateablesFound = false;
  engine::Subscriptions<1> _subscriptions;
};

// Marks a descendant of a panel that pops in when the panel opens.
class UIAnimateable : public engine::Behaviour {};
