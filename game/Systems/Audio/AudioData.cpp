/*
 * Resolves a play or stop request on a sound asset to a group index and hands it to the asset's
 * audio system, which does the actual work. Each request passes through HasSystem first, so an
 * asset without a system logs an error and its key is not looked up. The index is not checked
 * against the list here; the audio system does that.
 */
#include "game/Systems/Audio/AudioData.h"

#include "engine/data/FieldVisitor.h"
#include "engine/data/TypeRegistry.h"
#include "game/Systems/Audio/AudioSystem.h"
#include "game/Systems/Core/Log.h"

namespace Orvane::Systems::Audio {

using Orvane::Systems::Utility::Log;

bool AudioData::HasSystem() {
  if (audioSystem) return true;
  Log::Error("Sound asset " + name() + " has no audio system to play through");
  return false;
}

void AudioData::Play() {
  if (HasSystem()) audioSystem->PlayAudioData(this, 0);
}

void AudioData::Play(const std::string& langKey) {
  if (HasSystem()) audioSystem->PlayAudioData(this, GetSoundsIndex(langKey));
}

void AudioData::Stop() {
  if (HasSystem()) audioSystem->StopAudioData(this, 0);
}

void AudioData::Stop(const std::string& langKey) {
  if (!useDifferentAudioSource)
    Log::Error("You are trying to stop a sound that does not using a different audio source every time");
  if (HasSystem()) audioSystem->StopAudioData(this, GetSoundsIndex(langKey));
}

int AudioData::GetSoundsIndex(const std::string& langKey) {
  for (size_t i = 0; i < sounds.size(); ++i)
    if (sounds[i].langKey == langKey) return static_cast<int>(i);
  Log::Error("The sound with lang key " + langKey + " does not exist");
  // For an unknown key the request still goes ahead with group 0; if sounds is empty, the audio
  // system rejects that index.
  return 0;
}

void AudioData::VisitFields(engine::FieldVisitor& v) {
  v.Field("audioSystem", audioSystem);
  v.Field("sounds", sounds);
  v.Field("mixerChannel", mixerChannel);
  v.Field("useDifferentAudioSource", useDifferentAudioSource);
  v.Field("isLoop", isLoop);
}

}  // namespace Orvane::Systems::Audio

ENGINE_REGISTER_TYPE(Orvane::Systems::Audio::AudioData)
