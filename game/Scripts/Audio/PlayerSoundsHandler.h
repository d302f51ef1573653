#pragma once
#include "engine/core/Component.h"
#include "engine/core/Subscriptions.h"

class Thudder_Event;
namespace Orvane::Systems::Audio {
class AudioData;
}
namespace Orvane::Systems::Core::ReactiveVariables {
class BoolVariable;
}

// The kick and the crowd: each Thudder_Event plays the kick impact (`_ballsHitAudio`, first
// group); each change of the ground flag to true schedules, 2 seconds of game time later and
// tied to this object, the crowd reaction: `_levelEndAudio` "Congrats" and then "Oh", in the
// same frame. A change to false plays nothing. Listens from its activation to its
// deactivation.
class PlayerSoundsHandler : public engine::Behaviour {
 public:
  static constexpr float kCrowdDelaySeconds = 2;

  void OnEnable() override;
  void OnDisable() override;
  void VisitFields(engine::FieldVisitor& v) override;

 private:
  void OnKick(const Thudder_Event&);
  void OnGroundChanged();

  Orvane::Systems::Core::ReactiveVariables::BoolVariable* _playerHitGround = nullptr;
  Orvane::Systems::Audio::AudioData* _levelEndAudio = nullptr;
  Orvane::Systems::Audio::AudioData* _ballsHitAudio = nullptr;
  engine::Subscriptions<2> _subscriptions;
};
