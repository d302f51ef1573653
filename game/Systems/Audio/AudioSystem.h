#pragma once
#include <string>
#include <unordered_map>

#include "engine/audio/AudioClip.h"
#include "engine/audio/AudioMixer.h"
#include "engine/audio/AudioSource.h"
#include "engine/core/Object.h"
#include "engine/core/Subscriptions.h"
#include "engine/core/Transform.h"
#include "engine/data/TemplateRef.h"
#include "engine/routines/Routine.h"
#include "game/Systems/Core/OrvaneSystem.h"
#include "game/Systems/Core/ReactiveVariables/BoolVariable.h"

namespace Orvane::Systems::Audio {
class AudioData;
struct Sounds;
}  // namespace Orvane::Systems::Audio

namespace Quintel::Systems::Audio {

// Plays every sound asset of the game through audio sources copied from one template, all
// under one holder object ("AudioSourcesParent", made by Initialize). It remembers which
// source plays which clip (one entry per clip, shared by every asset), so a one-shot clip is
// never layered over itself and sounds can be stopped on request.
class AudioSystem : public Orvane::Systems::Core::OrvaneSystem {
 public:
  using AudioData = Orvane::Systems::Audio::AudioData;

  // Every source is a copy of this template's first audio source, with its settings.
  engine::TemplateRef audioSourceTemplate;
  engine::AudioMixer* audioMixer = nullptr;
  // The player's switches. Sound assets routed to the mixer channel `_musicChannel` are music
  // and follow `_musicOn`; every other one follows `_soundOn`. While a switch reads false
  // nothing new of its kind plays, and switching it off stops what of its kind plays. An unset
  // switch is always on.
  Orvane::Systems::Core::ReactiveVariables::BoolVariable* _soundOn = nullptr;
  Orvane::Systems::Core::ReactiveVariables::BoolVariable* _musicOn = nullptr;
  std::string _musicChannel = "Music";
  // The source currently assigned to each clip. An entry may name a source that has gone
  // with its scene; such an entry counts as absent.
  std::unordered_map<const engine::AudioClip*, engine::Handle<engine::AudioSource>> audioSources;

  // Base start notice; drops the entries (their objects stay), replaces the holder object,
  // then announces completion.
  void Initialize() override;
  void OnEnable() override;
  void OnDisable() override;

  // Starts the play routine for group `element`; its first step runs within the call.
  void PlayAudioData(AudioData* audioData, int element = 0);
  // Destroys the source of every clip of group `element` that has an entry, and the entry.
  void StopAudioData(AudioData* audioData, int element = 0);
  // Music: stops whatever other music plays, then plays the first group of `music` (a clip of
  // it that already plays goes on, so a level that follows one with the same music does not
  // restart it). A looping sound whose file is still on its way (the browser brings the music
  // after the start) begins once the file is there, unless other music was asked for or a
  // stop came first; a one-shot sound whose file is not there yet is left out.
  void PlayMusic(AudioData* music);
  // Destroys every source that still exists and forgets every entry.
  void StopAll();

  engine::Transform* audioSourcesParent() const { return _audioSourcesParent.get(); }

  void VisitFields(engine::FieldVisitor& v) override;

 private:
  engine::Routine PlayRoutine(AudioData* audioData, int element);
  void OnSoundSwitched();
  void OnMusicSwitched();
  bool IsMusic(const AudioData& audioData) const;
  bool Allowed(const AudioData& audioData) const;
  // The mixer group music plays through; null when the mixer has none.
  engine::AudioMixerGroup* MusicGroup() const;
  // Destroys the sources of music (`music`) or of every other sound, and their entries.
  void StopKind(bool music);
  // A copy of the template under the holder, playing `clip`; null when it cannot be made.
  engine::AudioSource* MakeSource(engine::AudioClip* clip);
  void RouteToMixer(engine::AudioSource* source, const AudioData& audioData) const;
  // The live source of the clip's entry, or null (a stale entry is dropped).
  engine::AudioSource* SourceOf(const engine::AudioClip* clip);
  // The group the call names, or null with an error when the data cannot serve it.
  Orvane::Systems::Audio::Sounds* GroupFor(AudioData* audioData, int element, const char* what);

  engine::Handle<engine::Transform> _audioSourcesParent;
  // The loop that waits for its file to arrive (the latest asked for); a stop that concerns it,
  // or other music, clears it, and the wait then ends without playing.
  AudioData* _awaited = nullptr;
  engine::Subscriptions<2> _subscriptions;
};

}  // namespace Quintel::Systems::Audio
