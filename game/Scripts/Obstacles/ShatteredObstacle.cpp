/*
 * Extends the base obstacle's hit with a swap from the intact look to a broken copy. The handle to
 * that copy also records that it was made, so a later accepted hit does not spawn a second one
 * while the first exists.
 */
#include "game/Scripts/Obstacles/ShatteredObstacle.h"

#include "engine/core/GameObject.h"
#include "engine/data/ContentChecks.h"
#include "engine/data/FieldVisitor.h"
#include "engine/data/TypeRegistry.h"
#include "game/Scripts/Utils/TemplateSpawn.h"
#include "game/Systems/Core/ActionExtensions.h"

void ShatteredObstacle::Awake() {
  BaseObstacle::Awake();
  _t = transform();
}

void ShatteredObstacle::OnHit() {
  // Checked here as well as relying on the base call, because the base OnHit returns nothing to
  // tell whether the hit counted.
  if (!CanReact()) return;
  BaseObstacle::OnHit();
  SwitchColliderOff();
  if (engine::GameObject* normal = _normalObject.get()) engine::Object::Destroy(normal);
  // Falls back to the live transform if the hit comes before Awake has filled `_t`.
  engine::Transform* t = _t ? _t.get() : transform();
  if (!_shatteredObject) {
    auto* broken = ov_thudder::Scripts::Utils::SpawnTemplateWith<engine::GameObject>(
        _shatteredObjectTemplate, t->position(), t->rotation(), nullptr, this, "ShatteredObstacle",
        "_shatteredObjectTemplate");
    if (broken) {
      // The scale is set while the copy has no parent. For an unparented obstacle of scale 2, the
      // copy gets world scale 2 and keeps it when attached; setting it after attaching would give
      // 4.
      broken->transform()->setLocalScale(t->localScale());
      broken->transform()->SetParent(t, true);
      _shatteredObject = broken;
    }
  }
  Orvane::Systems::Utility::ActionExtensions::Fire(OnShattered);
}

void ShatteredObstacle::VisitFields(engine::FieldVisitor& v) {
  BaseObstacle::VisitFields(v);
  v.Field("_normalObject", _normalObject);
  v.Field("_shatteredObjectTemplate", _shatteredObjectTemplate);
}

ENGINE_REGISTER_TYPE(ShatteredObstacle)
ENGINE_REGISTER_TYPE_CHECK(ShatteredObstacle, [](ShatteredObstacle& o, engine::ContentCheckContext& ctx) {
  ov_thudder::Scripts::Utils::CheckTemplateField<engine::GameObject>(o, o.shatteredObjectTemplate(),
                                                                     "_shatteredObjectTemplate", ctx);
})
