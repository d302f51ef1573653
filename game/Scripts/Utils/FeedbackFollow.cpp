/*
 * Moves a text along with a target, one placement per frame, against a real-time limit.
 */
#include "game/Scripts/Utils/FeedbackFollow.h"

#include "engine/core/Time.h"

namespace ov_thudder::Scripts::Utils {

engine::Routine FollowForRealTime(engine::Handle<engine::Transform> text, engine::Handle<engine::Transform> target,
                                  engine::Vector3 offset, double startTime, float followDuration) {
  while (engine::Time::realtimeSinceStartup() - startTime <= followDuration) {
    // Both handles are resolved again after each wait, since either object may go between frames;
    // only a lost text ends the routine early.
    engine::Transform* t = text.get();
    if (!t) co_return;
    if (engine::Transform* to = target.get()) t->setPosition(to->position() + offset);
    co_await engine::WaitNextFrame();
  }
  co_await engine::WaitNextFrame();
}

}  // namespace ov_thudder::Scripts::Utils
