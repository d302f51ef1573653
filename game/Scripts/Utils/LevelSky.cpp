#include "game/Scripts/Utils/LevelSky.h"

#include "engine/camera/Camera.h"
#include "engine/data/FieldVisitor.h"
#include "engine/data/TypeRegistry.h"

namespace ov_thudder::Scripts::Utils {

void LevelSky::OnEnable() { Apply(); }

// The first level comes with the boot, before the scene's camera is up: it is coloured at the
// level's first frame.
void LevelSky::Start() { Apply(); }

void LevelSky::Apply() const {
  if (engine::Camera* camera = engine::Camera::main()) camera->setBackgroundColor(_color);
}

void LevelSky::VisitFields(engine::FieldVisitor& v) { v.Field("_color", _color); }

}  // namespace ov_thudder::Scripts::Utils

ENGINE_REGISTER_TYPE(ov_thudder::Scripts::Utils::LevelSky)
