#pragma once
#include "engine/core/Component.h"
#include "engine/math/Color.h"

namespace ov_thudder::Scripts::Utils {

// A level's sky: when the level is activated (and again at its first frame, for a level that
// came before the camera), the main camera clears to `_color`. The next
// level's own sky replaces it (levels overlap for a frame when one follows another, so the
// leaving level puts nothing back).
class LevelSky : public engine::Behaviour {
 public:
  void OnEnable() override;
  void Start() override;
  void VisitFields(engine::FieldVisitor& v) override;

  engine::Color color() const { return _color; }

 private:
  void Apply() const;

  engine::Color _color{0.55f, 0.75f, 0.95f, 1};
};

}  // namespace ov_thudder::Scripts::Utils
