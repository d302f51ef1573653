/*
 * Keeps one back-end voice for each source that has played and mirrors the source's settings onto
 * it. VoiceFor gives a source its voice, which it keeps through stops until ReleaseVoice. Sync
 * sends only the values that differ from the last ones sent, both when a setter runs and at the
 * end of the frame. Between calls a source is in _sources exactly while it holds a voice, and its
 * _engine and _engineIndex point back to its place there.
 */
#include "engine/audio/AudioEngine.h"

#include <cstddef>
#include <memory>
#include <utility>
#include <vector>

#include "engine/audio/AudioMixerGroup.h"
#include "engine/audio/AudioSource.h"
#include "engine/audio/NullAudioBackend.h"
#include "engine/audio/OpenAlBackend.h"
#include "engine/core/PlatformLog.h"
#include "engine/core/Result.h"
#include "engine/core/Time.h"

namespace engine {

AudioEngine::AudioEngine()
    : _backend(std::make_unique<NullAudioBackend>([] { return Time::realtimeSinceStartup(); })) {}

AudioEngine::~AudioEngine() {
  // Sources may outlive the engine (it goes with the runtime's services): cut them loose.
  for (AudioSource* s : _sources) {
    _backend->DestroyVoice(s->_voice);
    s->_engine = nullptr;
    s->_voice = 0;
    s->_voiceClip = nullptr;
    s->_engineIndex = -1;
  }
  _sources.clear();
}

float AudioEngine::GainOf(const AudioSource& s) {
  float gain = s.volume();
  if (AudioMixerGroup* g = s.outputAudioMixerGroup()) gain *= g->effectiveGain();
  return gain;
}

void AudioEngine::Register(AudioSource& s) {
  s._engine = this;
  s._engineIndex = static_cast<int>(_sources.size());
  _sources.push_back(&s);
}

// Removes without a search by moving the last entry into the gap, so the order of _sources is not
// kept: taking A out of A, B, C leaves C, B with C at index 0. The index of `s` is cleared last
// because `s` may itself be the entry that was moved.
void AudioEngine::Unregister(AudioSource& s) {
  auto i = static_cast<size_t>(s._engineIndex);
  _sources[i] = _sources.back();
  _sources[i]->_engineIndex = static_cast<int>(i);
  _sources.pop_back();
  s._engine = nullptr;
  s._engineIndex = -1;
}

AudioBackend::VoiceId AudioEngine::VoiceFor(AudioSource& s) {
  if (s._voice) return s._voice;
  AudioBackend::VoiceId voice = _backend->CreateVoice();
  if (!voice) {
    if (!_warnedNoVoice) PlatformLog::Warning("Audio: no free voice for source '" + s.name() + "'; it stays silent");
    _warnedNoVoice = true;
    return 0;
  }
  s._voice = voice;
  s._voiceClip = nullptr;
  // Values no source reports, since gain is never negative, pitch is at least kMinPitch and loop
  // is 0 or 1; the Sync below therefore sends all three to the new voice.
  s._sentGain = -1.0f;
  s._sentPitch = -1.0f;
  s._sentLoop = -1;
  Register(s);
  _backend->SetClip(voice, s._clip);
  s._voiceClip = s._clip;
  Sync(s);
  return voice;
}

void AudioEngine::ReleaseVoice(AudioSource& s) {
  if (!s._voice) return;
  _backend->DestroyVoice(s._voice);
  s._voice = 0;
  s._voiceClip = nullptr;
  Unregister(s);
  // A voice is free again, so the next shortage deserves its own warning.
  _warnedNoVoice = false;
}

void AudioEngine::Sync(AudioSource& s) {
  if (!s._voice) return;
  if (s._clip != s._voiceClip) {
    _backend->SetClip(s._voice, s._clip);
    s._voiceClip = s._clip;
  }
  float gain = GainOf(s);
  if (gain != s._sentGain) {
    _backend->SetGain(s._voice, gain);
    s._sentGain = gain;
  }
  float pitch = s.pitch();
  if (pitch != s._sentPitch) {
    _backend->SetPitch(s._voice, pitch);
    s._sentPitch = pitch;
  }
  int loop = s._loop ? 1 : 0;
  if (loop != s._sentLoop) {
    _backend->SetLoop(s._voice, s._loop);
    s._sentLoop = loop;
  }
}

void AudioEngine::EndOfFrame() {
  // Mixer gains (and stored settings) may have changed since the last frame.
  for (AudioSource* s : _sources) Sync(*s);
  _backend->Update();
}

void AudioEngine::SetBackend(std::unique_ptr<AudioBackend> backend) {
  if (!backend) return;
  struct Carry {
    AudioSource* source;
    bool playing;
    double position;
  };
  std::vector<Carry> carried;
  carried.reserve(_sources.size());
  for (AudioSource* s : _sources) {
    carried.push_back({s, _backend->IsPlaying(s->_voice), _backend->Position(s->_voice)});
    _backend->DestroyVoice(s->_voice);
    s->_voice = 0;
    s->_voiceClip = nullptr;
    s->_engine = nullptr;
    s->_engineIndex = -1;
  }
  // Emptied before VoiceFor lists the sources anew. A source that gets no voice from the new back
  // end stays out and is silent until it plays again.
  _sources.clear();
  _backend = std::move(backend);
  _warnedNoVoice = false;
  for (Carry& c : carried) {
    AudioBackend::VoiceId voice = VoiceFor(*c.source);
    if (voice && c.playing) {
      _backend->Play(voice);
      // Must follow Play, which starts the clip from 0 and would discard a position set earlier.
      _backend->SetPosition(voice, c.position);
    }
  }
}

bool AudioEngine::OpenDevice() {
  if (dynamic_cast<OpenAlBackend*>(_backend.get())) return true;
  Result<std::unique_ptr<OpenAlBackend>> device = OpenAlBackend::Open();
  if (!device) {
    PlatformLog::Warning("Audio: " + device.error() + "; sounds play silently");
    return false;
  }
  PlatformLog::Detail("Audio: playing through '" + (*device)->deviceName() + "'");
  SetBackend(std::move(*device));
  return true;
}

}  // namespace engine
