#pragma once
#include "game/Scripts/Audio/LimitedSound.h"

namespace ov_thudder::Scripts::Audio {

// Plays on overlaps (see LimitedSound): the other collider's object must carry the tag (an
// empty tag accepts nothing); by default it plays on every matching overlap.
class OnTriggerSound : public LimitedSound {
 public:
  OnTriggerSound() : LimitedSound(0) {}
  void OnTriggerEnter(engine::Collider& other) override;
};

}  // namespace ov_thudder::Scripts::Audio
