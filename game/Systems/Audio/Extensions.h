#pragma once
#include "engine/audio/AudioSource.h"

namespace Quintel::Systems::Audio {

// Chainable setters on an audio source: each returns the source it was given (null passes
// through untouched), so settings read left to right:
//   Extensions::PlayAudioSource(Extensions::SetPitch(Extensions::SetVolume(source, 0.8f), 1.1f));
struct Extensions {
  static engine::AudioSource* SetVolume(engine::AudioSource* source, float volume);
  static engine::AudioSource* SetPitch(engine::AudioSource* source, float pitch);
  static engine::AudioSource* SetLoop(engine::AudioSource* source, bool loop);
  // Starts it (from the beginning, also when it is playing).
  static engine::AudioSource* PlayAudioSource(engine::AudioSource* source);
};

}  // namespace Quintel::Systems::Audio
