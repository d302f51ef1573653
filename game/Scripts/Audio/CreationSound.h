#pragma once
#include "engine/core/Component.h"

namespace Orvane::Systems::Audio {
class AudioData;
}

// Plays the first group of `_audioData` once, when its object is created.
class CreationSound : public engine::Behaviour {
 public:
  void Awake() override;
  void VisitFields(engine::FieldVisitor& v) override;

 private:
  Orvane::Systems::Audio::AudioData* _audioData = nullptr;
};
