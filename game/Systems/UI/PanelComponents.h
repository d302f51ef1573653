#pragma once
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Object.h"
#include "game/Systems/Core/UIElements/ImageElement.h"

namespace engine {
class Image;
}

class UIBehaviour;

namespace Orvane::Systems::UI {

// Base of components that a panel tells when it opens (Activated) and closes (Deactivated).
class UIBehaviour_Component : public engine::Behaviour {
 public:
  bool isActive = false;
  virtual void Activated() { isActive = true; }
  virtual void Deactivated() { isActive = false; }
  void VisitFields(engine::FieldVisitor& v) override;
};

// A backdrop image darkened while its panel is open; it catches presses only then.
class UIBehaviour_Fader : public UIBehaviour_Component {
 public:
  engine::Image* Img();
  void Activated() override;
  void Deactivated() override;

 private:
  engine::Handle<engine::Image> _img;
};

// A backdrop image that follows a panel's open and close notifications.
class UIMenuBehaviourFader : public Core::UIElements::ImageElement {
 public:
  float _darkAlpha = 0.5f;
  bool _overrideBehaviour = false;
  engine::Handle<UIBehaviour> _overridenBehaviour;

  // The followed panel: the overriding one, else the nearest panel on this object or above.
  UIBehaviour* _Behaviour();
  void OnEnable() override;
  void OnDisable() override;
  void OnOpen();
  void OnClose();
  void VisitFields(engine::FieldVisitor& v) override;

 private:
  engine::Handle<UIBehaviour> _behaviour;
  engine::Handle<UIBehaviour> _subscribed;
};

class UISubState;

// A sub-panel: its content is shown and hidden by the sub-states it registers with.
class UISubBehaviour : public engine::Behaviour {
 public:
  engine::Handle<engine::GameObject> content;
  std::vector<UISubState*> activeSubStates;
  bool isOpen = false;

  void OnEnable() override;
  void OnDisable() override;
  virtual void OnOpened() { isOpen = true; }
  virtual void OnClosed() { isOpen = false; }
  void ActivateContent();
  void DeactivateContent();
  void VisitFields(engine::FieldVisitor& v) override;
};

}  // namespace Orvane::Systems::UI
