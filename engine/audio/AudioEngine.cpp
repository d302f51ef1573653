#include "engine/audio/AudioEngine.h"

#include "engine/audio/AudioSource.h"
#include "engine/audio/NullAudioBackend.h"
#include "engine/audio/OpenAlBackend.h"
#include "engine/core/PlatformLog.h"
#include "engine/core/Time.h"

namespace engine {

AudioEngine::AudioEngine()
    : _backend(std::make_unique<NullAudioBackend>([] { return Time::realtimeSinceStartup(); })) {}

AudioEngine::~AudioEngine() {
  // The sources outlive nothing here, but they may outlive the engine: cut them loose.
  for (AudioSource* s : _sources) {
    _backend->DestroyVoice(s->_voice);
    s->_engine = nullptr;
    s->_voice = 0;
    s->_voiceClip = {};
    s->_engineIndex = -1;
  }
  _sources.clear();
}

float AudioEngine::GainOf(const AudioSource& s) {
  float gain = s._volume;
  if (AudioMixerGroup* g = s._output.get()) gain *= g->effectiveGain();
  return gain;
}

void AudioEngine::Register(AudioSource& s) {
  s._engine = this;
  s._engineIndex = static_cast<int>(_sources.size());
  _sources.push_back(&s);
}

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
    if (!_warnedNoVoice)
      PlatformLog::Warning("Audio: no free voice for source '" + s.name() + "'; it stays silent");
    _warnedNoVoice = true;
    return 0;
  }
  s._voice = voice;
  s._voiceClip = {};
  s._sentGain = -1.0f;
  Register(s);
  _backend->SetPitch(voice, s._pitch);
  _backend->SetLoop(voice, s._loop);
  Sync(s, true);
  return voice;
}

void AudioEngine::ReleaseVoice(AudioSource& s) {
  if (!s._voice) return;
  _backend->DestroyVoice(s._voice);
  s._voice = 0;
  s._voiceClip = {};
  Unregister(s);
  _warnedNoVoice = false;
}

void AudioEngine::Sync(AudioSource& s, bool force) {
  if (!s._voice) return;
  AudioClip* clip = s._clip.get();
  ObjectId clipId = clip ? clip->id() : ObjectId{};
  if (force || !(clipId == s._voiceClip)) {
    _backend->SetClip(s._voice, clip);
    s._voiceClip = clipId;
  }
  float gain = GainOf(s);
  if (force || gain != s._sentGain) {
    _backend->SetGain(s._voice, gain);
    s._sentGain = gain;
  }
}

void AudioEngine::EndOfFrame() {
  // Mixer gains may have changed and clips may have been unloaded since the last frame.
  for (AudioSource* s : _sources) Sync(*s, false);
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
    s->_voiceClip = {};
    s->_engine = nullptr;
    s->_engineIndex = -1;
  }
  _sources.clear();
  _backend = std::move(backend);
  _warnedNoVoice = false;
  for (Carry& c : carried) {
    AudioBackend::VoiceId voice = VoiceFor(*c.source);
    if (voice && c.playing) {
      _backend->Play(voice);
      _backend->SetPosition(voice, c.position);
    }
  }
}

bool AudioEngine::OpenDevice() {
  if (dynamic_cast<OpenAlBackend*>(_backend.get())) return true;
  std::string why;
  std::unique_ptr<OpenAlBackend> device = OpenAlBackend::Open(&why);
  if (!device) {
    PlatformLog::Info("Audio: " + why + "; sounds play silently");
    return false;
  }
  PlatformLog::Info("Audio: playing through '" + device->deviceName() + "'");
  SetBackend(std::move(device));
  return true;
}

}  // namespace engine
