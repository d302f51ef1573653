/*
 * Passes the shattering of an obstacle on to the balloons tied to it. Awake finds the obstacle on
 * the same object, OnEnable subscribes to it through that handle, and Release calls Fly on the
 * balloons. The order matters: OnEnable relies on the handle Awake has filled.
 */
#include "game/Scripts/Obstacles/BalloonStand.h"

#include "engine/core/GameObject.h"
#include "engine/data/ContentChecks.h"
#include "engine/data/FieldVisitor.h"
#include "engine/data/TypeRegistry.h"
#include "game/Scripts/Obstacles/BallonFly.h"
#include "game/Scripts/Obstacles/ShatteredObstacle.h"
#include "game/Systems/Core/Log.h"

void BalloonStand::Awake() {
  _shatteredObstacle = GetComponent<ShatteredObstacle>();
  if (!_shatteredObstacle)
    Orvane::Systems::Utility::Log::Error("BalloonStand on '" + gameObject()->name() +
                                         "': the object has no ShatteredObstacle");
}

// Without an obstacle nothing is subscribed, so the balloons stay tied; Awake has already logged
// the error.
void BalloonStand::OnEnable() {
  if (ShatteredObstacle* o = _shatteredObstacle.get())
    _subscriptions.Add<&BalloonStand::Release>(o->OnShattered, this, o);
}

void BalloonStand::OnDisable() { _subscriptions.Clear(); }

void BalloonStand::Release() {
  // The handles are resolved at release time, so a balloon destroyed earlier is skipped and the
  // rest still fly.
  for (auto& balloon : _balloons)
    if (BallonFly* b = balloon.get()) b->Fly();
}

void BalloonStand::VisitFields(engine::FieldVisitor& v) { v.Field("_balloons", _balloons); }

ENGINE_REGISTER_TYPE(BalloonStand)
ENGINE_REGISTER_TYPE_CHECK(BalloonStand, [](BalloonStand& s, engine::ContentCheckContext& ctx) {
  // The component is looked up directly, so the check does not depend on Awake having filled the
  // handle.
  if (s.gameObject() && !s.gameObject()->GetComponent<ShatteredObstacle>())
    ctx.Fault(&s, "the stand's object has no ShatteredObstacle");
})
