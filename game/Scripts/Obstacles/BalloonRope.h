#pragma once
#include "engine/core/Component.h"
#include "engine/core/Object.h"
#include "engine/routines/Routine.h"

namespace engine {
class LineRenderer;
class Transform;
}  // namespace engine

// The string of a balloon, on its anchor end: from its creation, once per frame for as long as
// it exists and is active, the line runs from the balloon (point 0) to the anchor (point 1).
// The first frame that finds the balloon gone (popped) destroys the string's object.
class BalloonRope : public engine::Behaviour {
 public:
  void Awake() override;
  void VisitFields(engine::FieldVisitor& v) override;

 private:
  engine::Routine Follow();

  engine::Handle<engine::Transform> _balloon;
  engine::Handle<engine::LineRenderer> _lineRenderer;
};
