/*
 * Holds a sound's settings and passes playback on to the engine and its back end. Play gets a
 * voice from AudioEngine::VoiceFor; while the source has one, changed settings reach it at once
 * through Sync, and otherwise they wait in the fields for the next Play. Stop keeps the voice,
 * while disabling or destroying the source gives it back. The getters clamp as the setters do,
 * because VisitFields hands out the stored fields directly and a loaded value may be out of range.
 */
#include "engine/audio/AudioSource.h"

#include <algorithm>
#include <cmath>
#include <vector>

#include "engine/audio/AudioBackend.h"
#include "engine/audio/AudioClip.h"
#include "engine/audio/AudioEngine.h"
#include "engine/audio/AudioMixer.h"
#include "engine/audio/AudioMixerGroup.h"
#include "engine/core/PlatformLog.h"
#include "engine/core/Runtime.h"
#include "engine/data/FieldVisitor.h"
#include "engine/data/TypeRegistry.h"

namespace engine {

namespace {
// Every live source, so that a clip or mixer going away can be dropped from them.
std::vector<AudioSource*>& Registry() {
  static std::vector<AudioSource*> all;
  return all;
}
}  // namespace

AudioSource::AudioSource() {
  setName("AudioSource");
  _receivesFrameCalls = false;
  _registryIndex = Registry().size();
  Registry().push_back(this);
}

AudioSource::~AudioSource() {
  ReleaseVoice();
  auto& all = Registry();
  // The last entry takes over this slot, and its index must follow, or its own removal later would
  // hit the wrong entry.
  all[_registryIndex] = all.back();
  all[_registryIndex]->_registryIndex = _registryIndex;
  all.pop_back();
}

void AudioSource::ForgetClip(const AudioClip* clip) {
  for (AudioSource* s : Registry())
    if (s->_clip == clip) {
      s->_clip = nullptr;
      // Passes the null clip on to the voice, as a back end may hold the clip's pointer too.
      if (s->_engine) s->_engine->Sync(*s);
    }
}

void AudioSource::ForgetMixer(const AudioMixer* mixer) {
  for (AudioSource* s : Registry())
    if (s->_outputMixer == mixer || s->_resolvedMixer == mixer) {
      if (s->_outputMixer == mixer) s->_outputMixer = nullptr;
      s->_output = nullptr;
      s->_resolvedMixer = nullptr;
      s->_resolvedGroup.clear();
    }
}

AudioBackend* AudioSource::Backend() const { return _engine && _voice ? &_engine->backend() : nullptr; }

void AudioSource::setClip(AudioClip* clip) {
  if (clip == _clip) return;
  _clip = clip;
  if (_engine) _engine->Sync(*this);
}

float AudioSource::volume() const { return std::isfinite(_volume) ? std::clamp(_volume, 0.0f, 1.0f) : 0.0f; }

void AudioSource::setVolume(float v) {
  // Stored raw first so that volume() can clamp it: 1.5 becomes 1, and NaN or infinity becomes 0.
  _volume = v;
  _volume = volume();
  if (_engine) _engine->Sync(*this);
}

float AudioSource::pitch() const { return std::isfinite(_pitch) ? std::clamp(_pitch, kMinPitch, kMaxPitch) : 1.0f; }

void AudioSource::setPitch(float p) {
  _pitch = p;
  _pitch = pitch();
  if (_engine) _engine->Sync(*this);
}

void AudioSource::setLoop(bool l) {
  _loop = l;
  if (_engine) _engine->Sync(*this);
}

// Answers from the cache while mixer and path are the ones last resolved. A miss is cached with
// the group count: if "UI" matches none of 3 groups, the answer stays null until a fourth is
// added.
AudioMixerGroup* AudioSource::outputAudioMixerGroup() const {
  if (!_outputMixer || _outputGroup.empty()) return nullptr;
  if (_resolvedMixer == _outputMixer && _resolvedGroup == _outputGroup) {
    if (AudioMixerGroup* g = _output.get()) return g;
    // A path that matched nothing is looked up again only once the mixer has more groups
    // (the engine asks every frame; a search each time would allocate every frame).
    if (_resolvedGroupCount == _outputMixer->groupCount()) return nullptr;
  }
  // The stored path changed (or was never resolved): look it up again.
  std::vector<AudioMixerGroup*> found = _outputMixer->FindMatchingGroups(_outputGroup);
  _output = found.empty() ? nullptr : found.front();
  _resolvedMixer = _outputMixer;
  _resolvedGroup = _outputGroup;
  _resolvedGroupCount = _outputMixer->groupCount();
  return _output.get();
}

// Fills the cache with the very group given, so it is used even if an earlier group has the same
// path. After a load only the stored path is left, and the first match is taken.
void AudioSource::setOutputAudioMixerGroup(AudioMixerGroup* group) {
  _outputMixer = group ? group->audioMixer() : nullptr;
  _outputGroup = group ? group->path() : std::string();
  _output = group;
  _resolvedMixer = _outputMixer;
  _resolvedGroup = _outputGroup;
  _resolvedGroupCount = _outputMixer ? _outputMixer->groupCount() : 0;
  if (_engine) _engine->Sync(*this);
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
  // A voice id belongs to the engine that made it. VoiceFor returns an id already set as it is, so
  // one from another engine has to go first.
  if (_engine && _engine != &engine) ReleaseVoice();
  AudioBackend::VoiceId voice = engine.VoiceFor(*this);
  if (!voice) return;
  // VoiceFor returns an existing voice without syncing it. Sending a new clip after Play would
  // stop the sound again.
  engine.Sync(*this);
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

// Copies the resolved group along with the settings, which spares a lookup. Voice, engine and
// registry slot stay this source's own, and a playing source stops if the clip differs.
void AudioSource::CopySettingsFrom(const AudioSource& other) {
  _outputMixer = other._outputMixer;
  _outputGroup = other._outputGroup;
  _output = other._output;
  _resolvedMixer = other._resolvedMixer;
  _resolvedGroup = other._resolvedGroup;
  _resolvedGroupCount = other._resolvedGroupCount;
  _volume = other.volume();
  _pitch = other.pitch();
  _loop = other._loop;
  _clip = other._clip;
  if (_engine) _engine->Sync(*this);
}

void AudioSource::ReleaseVoice() {
  if (_engine) _engine->ReleaseVoice(*this);
}

void AudioSource::OnDisable() { ReleaseVoice(); }
void AudioSource::OnDestroy() { ReleaseVoice(); }

void AudioSource::VisitFields(FieldVisitor& v) {
  v.Field("clip", _clip);
  v.Field("volume", _volume);
  v.Field("pitch", _pitch);
  v.Field("loop", _loop);
  v.Field("outputMixer", _outputMixer);
  v.Field("outputGroup", _outputGroup);
}

}  // namespace engine

ENGINE_REGISTER_TYPE(engine::AudioSource)
