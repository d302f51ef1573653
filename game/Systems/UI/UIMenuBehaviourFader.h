#pragma once
#include "engine/core/Object.h"
#include "game/Systems/Core/UIElements/ImageElement.h"

class UIBehaviour;

namespace Orvane::Systems::UI {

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

}  // namespace Orvane::Systems::UI
