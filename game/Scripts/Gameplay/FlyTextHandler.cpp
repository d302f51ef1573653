/*
 * Shows an occasional remark during a flight. The level's start event schedules a delayed call, an
 * obstacle hit kills it, and if it survives, ShowMessage rolls the chance, picks a text and hands
 * it to a spawned feedback object. The link between these steps is `_delayRoutine`, which holds
 * only the latest scheduled call.
 */
#include "game/Scripts/Gameplay/FlyTextHandler.h"

#include "engine/core/GameObject.h"
#include "engine/core/Random.h"
#include "engine/data/ContentChecks.h"
#include "engine/data/FieldVisitor.h"
#include "engine/data/TypeRegistry.h"
#include "engine/routines/Scheduler.h"
#include "game/Scripts/Utils/FloatingFeedback.h"
#include "game/Scripts/Utils/TemplateSpawn.h"
#include "game/Scripts/Utils/TextFeedback.h"
#include "game/Systems/Core/EventBus/EventManager.h"
#include "game/Systems/Core/EventBus/GameEvents.h"
#include "game/Systems/Core/Events/SimpleEvent.h"
#include "game/Systems/Core/Log.h"

namespace ov_thudder::Scripts::Gameplay {

using Orvane::Thudder::Scripts::Events::EventManager;

void FlyTextHandler::OnEnable() {
  _subscriptions.Add<&FlyTextHandler::OnLevelStarted>(EventManager::Channel<LevelStarted_Event>(), this);
  // The hit event is optional here; without it nothing cancels the waiting call and the remark may
  // appear after a hit.
  if (_onHit) _subscriptions.Add<&FlyTextHandler::OnObstacleHit>(*_onHit, this);
}

// Ends the subscriptions only. A call that already waits is not killed here.
void FlyTextHandler::OnDisable() { _subscriptions.Clear(); }

void FlyTextHandler::OnLevelStarted(const LevelStarted_Event&) {
  // The callback holds a handle instead of `this`, and looks it up when the delay ends, so a
  // component that is gone by then is skipped.
  engine::Handle<FlyTextHandler> self = this;
  _delayRoutine = engine::Scheduler::Get().Delay(
      _flyTime,
      [self] {
        if (FlyTextHandler* h = self.get()) h->ShowMessage();
      },
      gameObject());
}

void FlyTextHandler::OnObstacleHit() { _delayRoutine.Kill(); }

void FlyTextHandler::ShowMessage() {
  // With a chance of 0.3, a draw of 0.5 stops here and a draw of 0.2 goes on. The draw comes
  // before the field checks, so an empty list or unset target is logged only when a remark was
  // due.
  if (engine::Random::value() > _chance) return;
  if (_messageList.empty()) {
    Orvane::Systems::Utility::Log::Error("FlyTextHandler on '" + gameObject()->name() +
                                         "': _messageList is empty, no remark to show");
    return;
  }
  engine::Transform* target = _target.get();
  if (!target) {
    Orvane::Systems::Utility::Log::Error("FlyTextHandler on '" + gameObject()->name() + "': _target is not set");
    return;
  }
  // The index fits only if Range leaves out its upper bound: 3 entries must give 0, 1 or 2. The
  // return for an empty list above keeps the bounds apart.
  const std::string& message =
      _messageList[static_cast<size_t>(engine::Random::Range(0, static_cast<int>(_messageList.size())))];
  auto* text = Utils::SpawnFeedbackBeside<Utils::TextFeedback>(target, _offset, _textFeedback, this, "FlyTextHandler",
                                                               "_textFeedback");
  if (text) text->PlayFeedback(message, kRemarkFollowSeconds, target, _offset);
}

void FlyTextHandler::VisitFields(engine::FieldVisitor& v) {
  v.Field("_target", _target);
  v.Field("_offset", _offset);
  v.Field("_flyTime", _flyTime);
  v.Field("_messageList", _messageList);
  v.Field("_onHit", _onHit);
  v.Field("_textFeedback", _textFeedback);
  v.Field("_chance", _chance);
}

}  // namespace ov_thudder::Scripts::Gameplay

ENGINE_REGISTER_TYPE(ov_thudder::Scripts::Gameplay::FlyTextHandler)
ENGINE_REGISTER_TYPE_CHECK(ov_thudder::Scripts::Gameplay::FlyTextHandler,
                           [](ov_thudder::Scripts::Gameplay::FlyTextHandler& h, engine::ContentCheckContext& ctx) {
                             if (h.messageList().empty())
                               ctx.Fault(&h, "_messageList is empty: list at least one remark");
                             if (!h.onHit()) ctx.Fault(&h, "_onHit is not set");
                             ov_thudder::Scripts::Utils::CheckTemplateField<ov_thudder::Scripts::Utils::TextFeedback>(
                                 h, h.textFeedback(), "_textFeedback", ctx);
                           })
