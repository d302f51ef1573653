#pragma once
#include <cstdint>
#include <string>

#include "engine/core/Component.h"

namespace engine {

class CollisionLayers;

// Puts the rigid body on this object (or, without one, the static colliders on it) on a
// named collision layer of the physics settings. Whether two layers collide is the settings'
// matrix (CollisionLayers). The layer is read when a new pair of colliders comes close; an
// unknown name counts as Default and is reported once.
class CollisionLayer : public Component {
 public:
  CollisionLayer() { ++s_generation; }
  ~CollisionLayer() override { ++s_generation; }
  // Changes whenever a layer component is made, destroyed or renamed: the physics world keeps
  // each body's layer while this stays the same.
  static uint32_t generation() { return s_generation; }

  const std::string& layer() const { return _layer; }
  void setLayer(std::string name);

  // The layer's index in `layers` (0 for an unknown name).
  int Index(const CollisionLayers& layers);

  // Stored: layer.
  void VisitFields(FieldVisitor& v) override;

 private:
  std::string _layer = "Default";
  int _index = 0;
  uint32_t _resolvedFor = 0;  // generation of the table `_index` was read from
  bool _reported = false;
  static inline uint32_t s_generation = 1;
};

}  // namespace engine
