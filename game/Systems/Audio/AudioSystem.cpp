/*
 * Plays sound assets through a registry, audioSources, that maps a clip to the source playing it.
 * A play request passes the sound and music switches and the bounds checks, then a routine picks a
 * clip, waits for its file if a loop needs it, creates or reuses a source and routes it to a mixer
 * group. Stopping destroys the source's object and erases its entry. A loop still waiting for its
 * file has no entry yet; it is held in _awaited, and clearing that cancels it.
 */
#include "game/Systems/Audio/AudioSystem.h"

#include <algorithm>
#include <cstdint>
#include <string>

#include "engine/core/GameObject.h"
#include "engine/core/LateFiles.h"
#include "engine/data/FieldVisitor.h"
#include "engine/data/Instantiate.h"
#include "engine/data/TypeRegistry.h"
#include "engine/routines/Scheduler.h"
#include "game/Systems/Audio/AudioData.h"
#include "game/Systems/Audio/Extensions.h"
#include "game/Systems/Core/ActionExtensions.h"
#include "game/Systems/Core/Log.h"

namespace Quintel::Systems::Audio {

using engine::AudioClip;
using engine::AudioSource;
using engine::GameObject;
using engine::Object;
using Orvane::Systems::Audio::Sounds;
using Orvane::Systems::Utility::ActionExtensions;
using Orvane::Systems::Utility::Log;

// Starts from an empty registry. Sources are created under the old parent object, so they are not
// destroyed one by one here; the new parent exists before listeners of onSystemInitialized run and
// may play something.
void AudioSystem::Initialize() {
  OrvaneSystem::Initialize();
  audioSources.clear();
  _awaited = nullptr;
  if (engine::Transform* old = _audioSourcesParent.get()) Object::Destroy(old->gameObject());
  _audioSourcesParent = GameObject::Create("AudioSourcesParent")->transform();
  ActionExtensions::Fire(onSystemInitialized);
}

// `what` is the verb put into the error for a null asset. The result points into the asset's own
// vector, so it holds only while `sounds` is unchanged. With two groups, elements 0 and 1 pass,
// while 2 and -1 are reported and give null.
Sounds* AudioSystem::GroupFor(AudioData* audioData, int element, const char* what) {
  // The data is expected to respect these limits; a sound that breaks them is reported and
  // left silent rather than read out of bounds.
  if (!audioData) {
    Log::Error(std::string("Audio system ") + name() + " was asked to " + what + " no sound asset");
    return nullptr;
  }
  if (element < 0 || static_cast<size_t>(element) >= audioData->sounds.size()) {
    Log::Error("Sound asset " + audioData->name() + " has no group " + std::to_string(element));
    return nullptr;
  }
  Sounds& group = audioData->sounds[static_cast<size_t>(element)];
  if (group.clips.empty()) {
    Log::Error("Sound asset " + audioData->name() + ": the group " + group.langKey + " has no clips");
    return nullptr;
  }
  return &group;
}

void AudioSystem::OnEnable() {
  OrvaneSystem::OnEnable();
  // Both switches are optional. The handlers read their variable without a null test, which holds
  // because they are subscribed only when it is set.
  if (_soundOn) _subscriptions.Add<&AudioSystem::OnSoundSwitched>(_soundOn->onValueChanged, this);
  if (_musicOn) _subscriptions.Add<&AudioSystem::OnMusicSwitched>(_musicOn->onValueChanged, this);
}

void AudioSystem::OnDisable() {
  _subscriptions.Clear();
  OrvaneSystem::OnDisable();
}

void AudioSystem::OnSoundSwitched() {
  // Acts on switching off only; switching back on restarts nothing.
  if (!_soundOn->Value()) StopKind(false);
}

void AudioSystem::OnMusicSwitched() {
  if (!_musicOn->Value()) StopKind(true);
}

bool AudioSystem::IsMusic(const AudioData& audioData) const {
  // With no music channel configured nothing counts as music, not even an asset whose own
  // mixerChannel is empty.
  return !_musicChannel.empty() && audioData.mixerChannel == _musicChannel;
}

bool AudioSystem::Allowed(const AudioData& audioData) const {
  // A switch that is not set allows its kind.
  const auto* on = IsMusic(audioData) ? _musicOn : _soundOn;
  return !on || on->Value();
}

// Takes the first match, as RouteToMixer does, so a source routed by the music channel's name
// compares equal to this group.
engine::AudioMixerGroup* AudioSystem::MusicGroup() const {
  if (!audioMixer || _musicChannel.empty()) return nullptr;
  std::vector<engine::AudioMixerGroup*> groups = audioMixer->FindMatchingGroups(_musicChannel);
  return groups.empty() ? nullptr : groups.front();
}

void AudioSystem::StopKind(bool music) {
  // A waiting loop has no source to destroy; its routine finds _awaited changed when the file
  // arrives and ends without playing.
  if (_awaited && IsMusic(*_awaited) == music) _awaited = nullptr;
  engine::AudioMixerGroup* musicGroup = MusicGroup();
  for (auto it = audioSources.begin(); it != audioSources.end();) {
    AudioSource* source = it->second.get();
    // The kind is read from the source's mixer group, because the registry does not record which
    // asset started it. Entries whose source is already gone fall through and are erased,
    // whichever kind is being stopped.
    if (source && (source->outputAudioMixerGroup() == musicGroup) != music) {
      ++it;
      continue;
    }
    if (source) Object::Destroy(source->gameObject());
    it = audioSources.erase(it);
  }
}

// Replaces the current music: sources in the music group are destroyed unless they play a clip of
// the requested group. A kept one-shot-mode track thus plays on without a break, while an asset
// with useDifferentAudioSource restarts its source if the same clip is drawn.
void AudioSystem::PlayMusic(AudioData* music) {
  Sounds* group = GroupFor(music, 0, "play");
  if (!group) return;
  if (_awaited && IsMusic(*_awaited)) _awaited = nullptr;
  engine::AudioMixerGroup* musicGroup = MusicGroup();
  for (auto it = audioSources.begin(); it != audioSources.end();) {
    AudioSource* source = it->second.get();
    const bool mine = std::any_of(group->clips.begin(), group->clips.end(),
                                  [&](const Orvane::Systems::Audio::ClipData& c) { return c.clip == it->first; });
    if (!source || mine || source->outputAudioMixerGroup() != musicGroup) {
      ++it;
      continue;
    }
    Object::Destroy(source->gameObject());
    it = audioSources.erase(it);
  }
  PlayAudioData(music, 0);
}

void AudioSystem::PlayAudioData(AudioData* audioData, int element) {
  // A null asset is let through here so that GroupFor reports it; a sound that is switched off is
  // skipped silently.
  if (audioData && !Allowed(*audioData)) return;
  if (!GroupFor(audioData, element, "play")) return;
  // Tied to the system: the waits end with it, never after it.
  engine::Scheduler::Get().RunPerFrame(PlayRoutine(audioData, element), this, engine::FirstStep::Now);
}

// Relies on PlayAudioData having checked the asset and the element, since it indexes without a
// test. The asset is read again after the wait for the file, so it must outlive that wait.
engine::Routine AudioSystem::PlayRoutine(AudioData* audioData, int element) {
  Sounds& group = audioData->sounds[static_cast<size_t>(element)];
  const Orvane::Systems::Audio::ClipData& clipData = group.GetRandomClip();
  AudioClip* clip = clipData.clip;
  if (!clip) {
    Log::Error("Sound asset " + audioData->name() + ": the group " + group.langKey + " has an entry without a clip");
    co_return;
  }
  if (clip->arriving()) {
    // Its file is on its way: a loop waits for it, a one-shot sound would come too late.
    if (!audioData->isLoop) co_return;
    // There is a single slot: a later loop that has to wait takes it over, and the earlier one
    // then never starts.
    _awaited = audioData;
    // The clip is asked again only once the arrivals counter has moved; the arrival may have been
    // another file, hence the outer loop.
    while (clip->arriving())
      for (const uint64_t seen = engine::LateFiles::arrivals(); engine::LateFiles::arrivals() == seen;)
        co_await engine::WaitNextFrame();
    // During the wait the loop may have been stopped or replaced, or its switch turned off.
    if (_awaited != audioData || !Allowed(*audioData)) co_return;
    // If the same asset was requested twice while waiting, the first routine to resume clears the
    // slot and the second ends above, so one source starts.
    _awaited = nullptr;
  }

  if (audioData->useDifferentAudioSource) {
    // Persistent: one source per clip, restarted on every play.
    AudioSource* source = SourceOf(clip);
    if (!source) {
      source = MakeSource(clip);
      if (!source) co_return;
      // Loop and routing are set once, when the source is made; volume and pitch are drawn anew on
      // every play.
      source->setLoop(audioData->isLoop);
      RouteToMixer(source, *audioData);
      audioSources[clip] = source;
    }
    // Drawn one after the other: the order of a call's arguments is unspecified.
    const float volume = clipData.Volume();
    const float pitch = clipData.Pitch();
    Extensions::PlayAudioSource(Extensions::SetPitch(Extensions::SetVolume(source, volume), pitch));
    co_return;
  }

  // One-shot: a clip that is still registered is not layered over itself.
  if (SourceOf(clip)) co_return;
  AudioSource* source = MakeSource(clip);
  if (!source) co_return;
  const float volume = clipData.Volume();
  const float pitch = clipData.Pitch();
  Extensions::SetLoop(Extensions::SetPitch(Extensions::SetVolume(source, volume), pitch), audioData->isLoop);
  audioSources[clip] = source;
  RouteToMixer(source, *audioData);
  Extensions::PlayAudioSource(source);
  // A loop stays registered until something stops it, so further plays of its clip are ignored
  // meanwhile.
  if (audioData->isLoop) co_return;

  // The entry lasts for the clip's length in game time: slow motion keeps it longer.
  const engine::Handle<AudioSource> mine = source;
  co_await engine::WaitSeconds(static_cast<float>(clip->length()));
  // The clip may have been stopped and played again during the wait. Its entry then belongs to a
  // newer source, and comparing ids keeps this routine from erasing it; the handle likewise yields
  // null if this routine's own source is already gone.
  auto it = audioSources.find(clip);
  if (it != audioSources.end() && it->second.id() == mine.id()) audioSources.erase(it);
  if (AudioSource* alive = mine.get()) Object::Destroy(alive->gameObject());
}

// A lookup that also tidies: a dead entry is erased, so a null result means the clip has no entry
// left.
AudioSource* AudioSystem::SourceOf(const AudioClip* clip) {
  auto it = audioSources.find(clip);
  if (it == audioSources.end()) return nullptr;
  if (AudioSource* source = it->second.get()) return source;
  // Its source went with its scene: the clip is free again.
  audioSources.erase(it);
  return nullptr;
}

// Gives a source with its clip set but neither registered nor started; the caller does both. The
// parent is recreated when it is missing, for instance after it was destroyed.
AudioSource* AudioSystem::MakeSource(AudioClip* clip) {
  if (!_audioSourcesParent) _audioSourcesParent = GameObject::Create("AudioSourcesParent")->transform();
  engine::Transform* holder = _audioSourcesParent.get();
  GameObject* copy = audioSourceTemplate ? engine::Instantiate(audioSourceTemplate, holder) : nullptr;
  AudioSource* source = copy ? copy->GetComponentInChildren<AudioSource>(true) : nullptr;
  if (!source) {
    // Without a usable template the sound still plays, on a source with default settings.
    if (copy) Object::Destroy(copy);
    Log::Error("Audio system " + name() + ": the audio source template " +
               (audioSourceTemplate ? audioSourceTemplate.name() + " has no audio source" : std::string("is not set")) +
               "; a default source plays instead");
    source = GameObject::Create("AudioSource", holder)->AddComponent<AudioSource>();
  }
  source->setClip(clip);
  return source;
}

// An unnamed channel, a missing mixer or a name without a match leaves the source's routing as it
// was.
void AudioSystem::RouteToMixer(AudioSource* source, const AudioData& audioData) const {
  if (audioData.mixerChannel.empty() || !audioMixer) return;
  std::vector<engine::AudioMixerGroup*> groups = audioMixer->FindMatchingGroups(audioData.mixerChannel);
  if (!groups.empty()) source->setOutputAudioMixerGroup(groups.front());
}

void AudioSystem::StopAudioData(AudioData* audioData, int element) {
  Sounds* group = GroupFor(audioData, element, "stop");
  if (!group) return;
  // Cancels the asset's wait whichever element was asked for, since _awaited does not record the
  // group.
  if (_awaited == audioData) _awaited = nullptr;
  for (const auto& clipData : group->clips) {
    // Entries are found by clip, so a source that another asset started with the same clip is
    // stopped too.
    auto it = audioSources.find(clipData.clip);
    if (it == audioSources.end()) continue;
    if (AudioSource* source = it->second.get()) Object::Destroy(source->gameObject());
    audioSources.erase(it);
  }
}

void AudioSystem::StopAll() {
  for (auto& [clip, handle] : audioSources)
    if (AudioSource* source = handle.get()) Object::Destroy(source->gameObject());
  audioSources = {};
  _awaited = nullptr;
}

// Visits the configured settings only; the registry, the parent and _awaited are run-time state.
void AudioSystem::VisitFields(engine::FieldVisitor& v) {
  v.Field("audioSourceTemplate", audioSourceTemplate);
  v.Field("audioMixer", audioMixer);
  v.Field("_soundOn", _soundOn);
  v.Field("_musicOn", _musicOn);
  v.Field("_musicChannel", _musicChannel);
}

}  // namespace Quintel::Systems::Audio

ENGINE_REGISTER_TYPE(Quintel::Systems::Audio::AudioSystem)
