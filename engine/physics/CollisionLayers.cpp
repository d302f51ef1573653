/*
 * Keeps the layer names and a symmetric collision matrix with one bit mask per layer: bit b of
 * `_masks[a]` tells whether a and b collide. Each table change raises the generation, which makes
 * CollisionLayer look its index up again.
 */
#include "engine/physics/CollisionLayers.h"

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/PlatformLog.h"

namespace engine {

CollisionLayers::CollisionLayers() { SetNames({}); }

void CollisionLayers::SetNames(const std::vector<std::string>& names) {
  _names.assign(1, kDefault);
  for (const std::string& n : names) {
    // Skips repeats and a listed "Default", which already holds index 0: {"A", "Default", "A",
    // "B"} becomes Default, A, B.
    if (IndexOf(n) >= 0) continue;
    if (static_cast<int>(_names.size()) == kMaxLayers) {
      PlatformLog::Error("Collision layers: at most 32 layers; '" + n + "' and the layers after it are left out");
      break;
    }
    _names.push_back(n);
  }
  for (uint32_t& m : _masks) m = ~0u;
  _allCollide = true;
  ++_generation;
}

int CollisionLayers::IndexOf(std::string_view name) const {
  for (size_t i = 0; i < _names.size(); ++i)
    if (_names[i] == name) return static_cast<int>(i);
  return -1;
}

void CollisionLayers::SetCollision(int a, int b, bool collide) {
  if (a < 0 || b < 0 || a >= kMaxLayers || b >= kMaxLayers) return;
  if (collide) {
    _masks[a] |= 1u << b;
    _masks[b] |= 1u << a;
  } else {
    _masks[a] &= ~(1u << b);
    _masks[b] &= ~(1u << a);
  }
  _allCollide = true;
  // Checked over every mask, because switching one pair back on may leave another off.
  for (uint32_t m : _masks) _allCollide = _allCollide && m == ~0u;
  ++_generation;
}

bool CollisionLayers::Collide(int a, int b) const {
  if (a < 0 || b < 0 || a >= kMaxLayers || b >= kMaxLayers) return true;
  return (_masks[a] >> b) & 1u;
}

}  // namespace engine
