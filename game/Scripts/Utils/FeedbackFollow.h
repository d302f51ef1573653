#pragma once
#include "engine/core/Object.h"
#include "engine/core/Transform.h"
#include "engine/math/Vector3.h"
#include "engine/routines/Routine.h"

namespace ov_thudder::Scripts::Utils {

// The follow of a floating feedback text: once per frame, while at most `followDuration`
// seconds of real time have passed since `startTime` (Time::realtimeSinceStartup), the text
// is moved to the target's world position plus `offset`; then the routine waits one more
// frame and ends, leaving the text where it was last placed. Real time, so slow motion does
// not lengthen the follow. A target that is gone leaves the text where it is.
engine::Routine FollowForRealTime(engine::Handle<engine::Transform> text, engine::Handle<engine::Transform> target,
                                  engine::Vector3 offset, double startTime, float followDuration);

}  // namespace ov_thudder::Scripts::Utils
