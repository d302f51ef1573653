#pragma once
#include "engine/core/Component.h"
#include "engine/core/Subscriptions.h"

namespace Orvane::Systems::Audio {
class AudioData;
}
namespace Orvane::Systems::Core::ReactiveVariables {
class BoolVariable;
}

// A level's music: when the level is activated, `_music` (a looping sound asset on the music
// channel) takes over from the music playing; when the player switches music back on
// (`_musicOn`), it starts again. Switching it off, and the audio system's own gating, stop it.
class LevelMusic : public engine::Behaviour {
 public:
  void OnEnable() override;
  void OnDisable() override;
  void VisitFields(engine::FieldVisitor& v) override;

 private:
  void Play();
  void OnMusicSwitched();

  Orvane::Systems::Audio::AudioData* _music = nullptr;
  Orvane::Systems::Core::ReactiveVariables::BoolVariable* _musicOn = nullptr;
  engine::Subscriptions<1> _subscriptions;
};
