#pragma once
#include <cstdint>
#include <string>
#include <vector>

#include "engine/core/Component.h"

namespace engine {
class GameObject;
}
namespace Orvane::Systems::Audio {
class AudioData;
}

namespace ov_thudder::Scripts::Audio {

// The common rule of the sounds of struck objects and trigger zones. A report whose other
// party carries `_onCollisionTag` (or any report, for the kinds where an empty tag means any)
// uses one play: `_playLimit` goes down by one and the component stops for good after the play
// that took it from 1 to 0; a limit that starts at 0 or below never stops it. A play is the
// first group of `_audioData` when `_audioKeysToPlay` is empty, else every listed key in list
// order, in the same frame (a key the asset lacks plays its first group, reported by the
// audio system).
class LimitedSound : public engine::Behaviour {
 public:
  bool played() const { return _played; }
  int32_t playLimit() const { return _playLimit; }
  void VisitFields(engine::FieldVisitor& v) override;

 protected:
  explicit LimitedSound(int32_t playLimit) : _playLimit(playLimit) {}
  void OnReport(const engine::GameObject* other, bool emptyTagAcceptsAny);

 private:
  Orvane::Systems::Audio::AudioData* _audioData = nullptr;
  std::string _onCollisionTag;
  std::vector<std::string> _audioKeysToPlay;
  int32_t _playLimit;
  bool _played = false;
};

}  // namespace ov_thudder::Scripts::Audio
