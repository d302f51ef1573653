/*
 * Starts the level's music through Play(), both on activation and whenever the music flag changes
 * to true.
 */
#include "game/Scripts/Audio/LevelMusic.h"

#include "engine/data/FieldVisitor.h"
#include "engine/data/TypeRegistry.h"
#include "game/Systems/Audio/AudioData.h"
#include "game/Systems/Audio/AudioSystem.h"
#include "game/Systems/Core/ReactiveVariables/BoolVariable.h"

void LevelMusic::OnEnable() {
  // Without a `_musicOn` only the restart is lost; the music still starts below.
  if (_musicOn) _subscriptions.Add<&LevelMusic::OnMusicSwitched>(_musicOn->onValueChanged, this);
  Play();
}

void LevelMusic::OnDisable() { _subscriptions.Clear(); }

void LevelMusic::Play() {
  if (_music && _music->audioSystem) _music->audioSystem->PlayMusic(_music);
}

void LevelMusic::OnMusicSwitched() {
  if (_musicOn->Value()) Play();
}

void LevelMusic::VisitFields(engine::FieldVisitor& v) {
  v.Field("_music", _music);
  v.Field("_musicOn", _musicOn);
}

ENGINE_REGISTER_TYPE(LevelMusic)
