#pragma once
#include <string>
#include <vector>

#include "engine/core/DataAsset.h"
#include "game/Systems/Audio/Sounds.h"

namespace Quintel::Systems::Audio {
class AudioSystem;
}

namespace Orvane::Systems::Audio {

// A sound asset: groups of clips, keyed by name, played through an AudioSystem. Group 0 is
// the one played without a key.
class AudioData : public engine::DataAsset {
 public:
  Quintel::Systems::Audio::AudioSystem* audioSystem = nullptr;
  std::vector<Sounds> sounds;
  // The mixer group the sources are routed to; empty keeps the template source's routing.
  std::string mixerChannel;
  // True: one lasting source per clip, restarted on every play. False: a fresh source per
  // play that goes when the clip has played, and a clip never layered over itself.
  bool useDifferentAudioSource = false;
  bool isLoop = false;

  void Play();
  void Play(const std::string& langKey);
  void Stop();
  // Reports an error first when the asset does not keep its sources (one-shot mode), then
  // stops anyway.
  void Stop(const std::string& langKey);

  void VisitFields(engine::FieldVisitor& v) override;

 private:
  // The first group whose key equals `langKey`; group 0 (with an error) when none does.
  int GetSoundsIndex(const std::string& langKey);
  bool HasSystem();
};

}  // namespace Orvane::Systems::Audio
