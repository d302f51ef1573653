#pragma once
#include "game/Systems/Core/UIElements/ButtonElement.h"

class PersonalBests;

namespace engine {
class ContentCheckContext;
}

namespace ov_thudder::Scripts::UI {

// A button that asks `_personalBests` for something on a click: the request is the derived
// button's (UISaveClipButton, UIWatchBestButton).
class UIPersonalBestsButton : public Orvane::Systems::Core::UIElements::ButtonElement {
 public:
  void VisitFields(engine::FieldVisitor& v) override;
  PersonalBests* _personalBests = nullptr;

  // The content check of every such button: without `_personalBests` it does nothing.
  static void Check(UIPersonalBestsButton& button, engine::ContentCheckContext& ctx);

 protected:
  using Request = void (PersonalBests::*)();
  explicit UIPersonalBestsButton(Request request) : _request(request) {}
  void OnButtonClick() override;

 private:
  Request _request;
};

}  // namespace ov_thudder::Scripts::UI
