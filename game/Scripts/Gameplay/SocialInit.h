#pragma once
#include "engine/core/Component.h"

// When its object is created: reports an app activation to the social SDK if it is
// initialised, else initialises it; on completion the activation is reported, or, when the
// SDK still is not initialised, a line says so in the platform log.
class SocialInit : public engine::Behaviour {
 public:
  void Awake() override;

 private:
  void InitCallback();
  // The SDK hid or showed the game; nothing to do.
  void OnHideShow(bool) {}
};
