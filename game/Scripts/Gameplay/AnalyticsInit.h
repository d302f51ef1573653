#pragma once
#include "engine/core/Component.h"

// Initialises the analytics SDK at its first frame, with the SDK's settings from data.
class AnalyticsInit : public engine::Behaviour {
 public:
  void Start() override;
};
