#pragma once
#include "engine/core/Object.h"
#include "engine/render/SkinnedMeshRenderer.h"
#include "game/Scripts/Obstacles/BaseObstacle.h"

namespace engine {
class SkinnedMeshRenderer;
}

// An obstacle that bends when hit: after the obstacle's hit (notification, dependents) the
// weight of blend shape 0 of `_mesh` (the fully bent shape) jumps to 100, with no animation.
class BendObstacle : public BaseObstacle {
 public:
  void OnHit() override;
  void VisitFields(engine::FieldVisitor& v) override;
  engine::SkinnedMeshRenderer* mesh() const { return _mesh.get(); }

 private:
  engine::Handle<engine::SkinnedMeshRenderer> _mesh;
};
