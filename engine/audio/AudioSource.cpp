#include "engine/audio/AudioSource.h"

#include <algorithm>
#include <cmath>

#include "engine/audio/AudioEngine.h"
#include "engine/core/PlatformLog.h"
#include "engine/core/Runtime.h"

namespace engine {

AudioSource::AudioSource() {
  setName("AudioSource");
  _receivesFrameCalls = false;
}

AudioSource::~AudioSource() { ReleaseVoice(); }

AudioBackend* AudioSource::Backend() const { return _engine && _voice ? &_engine->backend() : nullptr; }

void AudioSource::setClip(AudioClip* clip) {
  if (clip == _clip.get()) return;
  _clip = clip;
  if (_engine) _engine->Sync(*this, true);
}

void AudioSource::setVolume(float v) {
  _volume = std::isfinite(v) ? std::clamp(v, 0.0f, 1.0f) : 0.0f;
  if (_engine) _engine->Sync(*this, false);
}

void AudioSource::setPitch(float p) {
  _pitch = std::isfinite(p) ? std::clamp(p, kMinPitch, kMaxPitch) : 1.0f;
  if (AudioBackend* b = Backend()) b->SetPitch(_voice, _pitch);
}

void AudioSource::setLoop(bool l) {
  _loop = l;
  if (AudioBackend* b = Backend()) b->SetLoop(_voice, _loop);
}

void AudioSource::Play() {
  if (!isActiveAndEnabled()) {
    PlatformLog::Warning("Audio source '" + name() + "' cannot play while it is disabled or inactive");
    return;
  }
  if (!_clip) {
    PlatformLog::Warning("Audio source '" + name() + "' has no clip to play");
    return;
  }
  AudioEngine& engine = Runtime::Current().Service<AudioEngine>();
  if (_engine && _engine != &engine) ReleaseVoice();
  AudioBackend::VoiceId voice = engine.VoiceFor(*this);
  if (!voice) return;
  engine.Sync(*this, false);
  engine.backend().Play(voice);
}

void AudioSource::Stop() {
  if (AudioBackend* b = Backend()) b->Stop(_voice);
}

bool AudioSource::isPlaying() const {
  AudioBackend* b = Backend();
  return b && _clip && b->IsPlaying(_voice);
}

float AudioSource::time() const {
  AudioBackend* b = Backend();
  return b && _clip ? static_cast<float>(b->Position(_voice)) : 0.0f;
}

void AudioSource::setTime(float seconds) {
  if (AudioBackend* b = Backend(); b && std::isfinite(seconds)) b->SetPosition(_voice, seconds);
}

void AudioSource::CopySettingsFrom(const AudioSource& other) {
  setClip(other.clip());
  setVolume(other._volume);
  setPitch(other._pitch);
  setLoop(other._loop);
  setOutputAudioMixerGroup(other.outputAudioMixerGroup());
}

void AudioSource::ReleaseVoice() {
  if (_engine) _engine->ReleaseVoice(*this);
}

void AudioSource::OnDisable() { ReleaseVoice(); }
void AudioSource::OnDestroy() { ReleaseVoice(); }

}  // namespace engine
