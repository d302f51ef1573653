/*
 * Resolves a layer name to its index in the settings table and caches it until the name or the
 * table's generation changes.
 */
#include "engine/physics/CollisionLayer.h"

#include <string>
#include <utility>

#include "engine/core/GameObject.h"
#include "engine/core/PlatformLog.h"
#include "engine/data/FieldVisitor.h"
#include "engine/data/TypeRegistry.h"
#include "engine/physics/CollisionLayers.h"

ENGINE_REGISTER_TYPE(engine::CollisionLayer)

namespace engine {

void CollisionLayer::setLayer(std::string name) {
  _layer = std::move(name);
  ++s_generation;
  // Table generations start above 0, so 0 forces the next Index call to look the name up again.
  _resolvedFor = 0;
  _reported = false;
}

int CollisionLayer::Index(const CollisionLayers& layers) {
  if (_resolvedFor == layers.generation()) return _index;
  _resolvedFor = layers.generation();
  _index = layers.IndexOf(_layer);
  if (_index < 0) {
    _index = 0;
    // The flag outlives table changes, so an unknown name is logged once until setLayer clears it.
    if (!_reported)
      PlatformLog::Error("CollisionLayer on '" + (gameObject() ? gameObject()->name() : name()) + "': no layer '" +
                         _layer + "' in the physics settings; it collides as Default");
    _reported = true;
  }
  return _index;
}

void CollisionLayer::VisitFields(FieldVisitor& v) { v.Field("layer", _layer); }

}  // namespace engine
