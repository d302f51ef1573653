#pragma once
#include "engine/core/CallbackList.h"
#include "engine/core/Object.h"
#include "engine/data/TemplateRef.h"
#include "game/Scripts/Obstacles/BaseObstacle.h"

namespace engine {
class GameObject;
class Transform;
}  // namespace engine

// An obstacle that shatters when hit. After the obstacle's hit (so the notification fires and
// the dependents react before the look changes) its collider goes off, the intact look
// `_normalObject` is destroyed, and a copy of the broken version `_shatteredObjectTemplate`
// is made at the obstacle's world position and rotation with the obstacle's local scale and
// attached under the obstacle keeping its world placement (once). Then `OnShattered` fires.
// No force is applied: the pieces move under their own physics.
class ShatteredObstacle : public BaseObstacle {
 public:
  engine::CallbackList<> OnShattered;

  void OnHit() override;
  void Awake() override;
  void VisitFields(engine::FieldVisitor& v) override;

  engine::GameObject* shatteredObject() const { return _shatteredObject.get(); }
  const engine::TemplateRef& shatteredObjectTemplate() const { return _shatteredObjectTemplate; }

 private:
  engine::Handle<engine::GameObject> _normalObject;
  engine::TemplateRef _shatteredObjectTemplate;
  engine::Handle<engine::GameObject> _shatteredObject;
  engine::Handle<engine::Transform> _t;
};
