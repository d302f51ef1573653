/*
 * Awake prepares the line and starts Follow, a routine that sets both ends each frame until the
 * balloon is gone.
 */
#include "game/Scripts/Obstacles/BalloonRope.h"

#include "engine/core/GameObject.h"
#include "engine/data/FieldVisitor.h"
#include "engine/data/TypeRegistry.h"
#include "engine/render/LineRenderer.h"
#include "engine/routines/Scheduler.h"

void BalloonRope::Awake() {
  _lineRenderer = GetComponent<engine::LineRenderer>();
  // Follow writes points 0 and 1, so the line needs at least two. A longer line keeps its count.
  if (engine::LineRenderer* line = _lineRenderer.get(); line && line->positionCount() < 2) line->setPositionCount(2);
  engine::StartRoutine(this, Follow());
}

engine::Routine BalloonRope::Follow() {
  for (;;) {
    // Fetched from the handle in every pass, because the balloon may be destroyed while the
    // routine waits.
    engine::Transform* balloon = _balloon.get();
    if (!balloon) {
      engine::Object::Destroy(gameObject());
      co_return;
    }
    if (engine::LineRenderer* line = _lineRenderer.get()) {
      line->SetPosition(1, transform()->position());
      line->SetPosition(0, balloon->position());
    }
    co_await engine::WaitNextFrame();
  }
}

void BalloonRope::VisitFields(engine::FieldVisitor& v) { v.Field("_balloon", _balloon); }

ENGINE_REGISTER_TYPE(BalloonRope)
