#pragma once
#include "game/Scripts/Audio/LimitedSound.h"

namespace ov_thudder::Scripts::Audio {

// Plays on contacts (see LimitedSound): an empty tag accepts any contact; by default it plays
// once, at its first matching contact.
class OnCollisionSound : public LimitedSound {
 public:
  OnCollisionSound() : LimitedSound(1) {}
  void OnCollisionEnter(const engine::Collision& collision) override;
};

}  // namespace ov_thudder::Scripts::Audio
