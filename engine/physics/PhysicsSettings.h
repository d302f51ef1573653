#pragma once
#include "engine/core/DataAsset.h"
#include "engine/math/Vector3.h"

namespace engine {

// Content-side physics settings, applied to the runtime's physics world when the asset loads.
class PhysicsSettings : public DataAsset {
 public:
  Vector3 gravity() const { return _gravity; }
  void OnEnable() override;
  // Stored: gravity.
  void VisitFields(FieldVisitor& v) override;

 private:
  Vector3 _gravity{0, -9.81f, 0};
};

}  // namespace engine
