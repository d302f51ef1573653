/*
 * Wraps the source's own setters and Play so that calls can be nested, the innermost running
 * first. Each function tests for null itself, so a missing source passes through a whole chain
 * harmlessly.
 */
#include "game/Systems/Audio/Extensions.h"

namespace Quintel::Systems::Audio {

engine::AudioSource* Extensions::SetVolume(engine::AudioSource* source, float volume) {
  if (source) source->setVolume(volume);
  return source;
}

engine::AudioSource* Extensions::SetPitch(engine::AudioSource* source, float pitch) {
  if (source) source->setPitch(pitch);
  return source;
}

engine::AudioSource* Extensions::SetLoop(engine::AudioSource* source, bool loop) {
  if (source) source->setLoop(loop);
  return source;
}

engine::AudioSource* Extensions::PlayAudioSource(engine::AudioSource* source) {
  if (source) source->Play();
  return source;
}

}  // namespace Quintel::Systems::Audio
