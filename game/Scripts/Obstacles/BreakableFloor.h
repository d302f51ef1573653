#pragma once
#include <vector>

#include "engine/core/Object.h"
#include "game/Scripts/Obstacles/BaseObstacle.h"

namespace engine {
class GameObject;
}

namespace ov_thudder::Scripts::Obstacles {

// A floor that breaks apart when hit. After the obstacle's hit its collider goes off and every
// piece of `_floorPieces` (static until then), first to last, gets a dynamic rigid body with
// the physics defaults and an explosion push of a strength drawn uniformly in [0, 2], centred
// at the floor's own world position, radius 1 (falling to zero there). A piece that already
// had a rigid body gets neither a second one nor a push.
class BreakableFloor : public BaseObstacle {
 public:
  void OnHit() override;
  void VisitFields(engine::FieldVisitor& v) override;
  const std::vector<engine::Handle<engine::GameObject>>& floorPieces() const { return _floorPieces; }

 private:
  std::vector<engine::Handle<engine::GameObject>> _floorPieces;
};

}  // namespace ov_thudder::Scripts::Obstacles
