/*
 * Drops a flag at a spot ahead of a body, with a label and two sounds around the move. Set does
 * this in one go: label and first sound, then one read of the body's position, then a tween that
 * runs on by itself. The turn is separate and comes from an event heard between OnEnable and
 * OnDisable.
 */
#include "game/Scripts/Gameplay/Flag.h"

#include "engine/core/GameObject.h"
#include "engine/core/PlatformLog.h"
#include "engine/core/Transform.h"
#include "engine/data/FieldVisitor.h"
#include "engine/data/TypeRegistry.h"
#include "engine/tween/Tween.h"
#include "engine/ui/WorldText.h"
#include "game/Systems/Audio/AudioData.h"
#include "game/Systems/Core/EventBus/EventManager.h"
#include "game/Systems/Core/EventBus/GameEvents.h"
#include "game/Systems/Core/ReactiveVariables/IntVariable.h"
#include "game/Systems/Core/References/TransformReference.h"

using Orvane::Thudder::Scripts::Events::EventManager;

std::string Flag::Label(int32_t distance) { return std::to_string(distance) + " m"; }

void Flag::OnEnable() {
  _subscriptions.Add<&Flag::OnFinalCameraActive>(EventManager::Channel<ShowFinalCamera_Event>(), this);
}

void Flag::OnDisable() { _subscriptions.Clear(); }

void Flag::Set() {
  if (engine::WorldText* text = _distanceText.get()) text->setText(Label(_distance ? _distance->Value() : 0));
  if (_audioData) _audioData->Play("Fly");
  // Either the reference object or the handle inside it may be empty. Both cases end in the error
  // below, by which time the label and the "Fly" sound are already done.
  engine::Transform* body = _playerTransform ? _playerTransform->thisReference.get() : nullptr;
  if (!body) {
    engine::PlatformLog::Error("Flag on '" + gameObject()->name() +
                               "': _playerTransform points at no body; the flag stays where it was made");
    return;
  }
  engine::Vector3 at = body->position();
  Orvane::Systems::Audio::AudioData* audio = _audioData;
  // The target is computed once, so a body that moves on is not followed. Its height is dropped: a
  // body at (12, 3, 40) gives (12, 0, 42.5).
  engine::Tween::Move(transform(), {at.x, 0, at.z + kDropAhead}, kDropSeconds)
      .SetEase(engine::Ease::InBack)
      .SetLink(gameObject())
      .OnComplete([audio] {
        if (audio) audio->Play("Stuck");
      });
}

void Flag::OnFinalCameraActive(const ShowFinalCamera_Event&) {
  engine::Tween::Rotate(transform(), {0, 90, 0}, kTurnSeconds).SetLink(gameObject());
}

void Flag::VisitFields(engine::FieldVisitor& v) {
  v.Field("_distanceText", _distanceText);
  v.Field("_distance", _distance);
  v.Field("_audioData", _audioData);
  v.Field("_playerTransform", _playerTransform);
}

ENGINE_REGISTER_TYPE(Flag)
