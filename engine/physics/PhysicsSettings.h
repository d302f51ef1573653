#pragma once
#include <string>
#include <vector>

#include "engine/core/DataAsset.h"
#include "engine/math/Vector3.h"

namespace engine {

// Two collision layers, by name.
struct LayerPair {
  std::string a;
  std::string b;
  void VisitFields(FieldVisitor& v);
};

// Content-side physics settings, applied to the runtime's physics world when the asset loads:
// the gravity, the collision layers (by name, "Default" first whether listed or not) and the
// collision matrix, given as the pairs of layers that do not collide with each other (every
// other pair collides; a layer may be paired with itself), the stillness time after which
// a resting body sleeps, and the solver iterations for contacts and for joints (see Physics).
class PhysicsSettings : public DataAsset {
 public:
  Vector3 gravity() const { return _gravity; }
  const std::vector<std::string>& layers() const { return _layers; }
  const std::vector<LayerPair>& ignoredLayerPairs() const { return _ignoredLayerPairs; }
  float stillnessTime() const { return _stillnessTime; }
  int contactIterations() const { return _contactIterations; }
  int jointIterations() const { return _jointIterations; }
  void OnEnable() override;
  // Stored: gravity, layers, ignoredLayerPairs, stillnessTime, contactIterations, jointIterations.
  void VisitFields(FieldVisitor& v) override;

 private:
  Vector3 _gravity{0, -9.81f, 0};
  std::vector<std::string> _layers;
  std::vector<LayerPair> _ignoredLayerPairs;
  float _stillnessTime = 2;
  int _contactIterations = 10;
  int _jointIterations = 10;
};

}  // namespace engine
