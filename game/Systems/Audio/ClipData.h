#pragma once
#include "engine/audio/AudioClip.h"
#include "engine/math/Vector2.h"

namespace engine {
class FieldVisitor;
}

namespace Orvane::Systems::Audio {

// One clip of a sound group with the ranges its playback volume and pitch are drawn from.
struct ClipData {
  engine::AudioClip* clip = nullptr;
  engine::Vector2 volumeRange;  // (minimum, maximum)
  engine::Vector2 pitchRange;   // (minimum, maximum)

  // A new uniform random value between the two ends of the range on every read.
  float Volume() const;
  float Pitch() const;

  void VisitFields(engine::FieldVisitor& v);
};

}  // namespace Orvane::Systems::Audio
