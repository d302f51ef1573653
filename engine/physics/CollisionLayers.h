#pragma once
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace engine {

// The collision layers of the physics world: at most 32 named layers and, for each pair of
// them, whether their colliders collide (and overlap as triggers). Layer 0 is "Default";
// every pair collides until told otherwise. PhysicsSettings fills the table from data; a
// body or static collider is on the layer its object's CollisionLayer names (Default without
// one).
class CollisionLayers {
 public:
  static constexpr int kMaxLayers = 32;
  static constexpr const char* kDefault = "Default";

  CollisionLayers();

  // Replaces the layer names, in index order ("Default" first, added when missing; names
  // past the 32nd are dropped with an error) and lets every pair collide again.
  void SetNames(const std::vector<std::string>& names);
  const std::vector<std::string>& names() const { return _names; }
  // The index of a layer name, or -1 when there is none.
  int IndexOf(std::string_view name) const;

  void SetCollision(int a, int b, bool collide);
  bool Collide(int a, int b) const;
  // Every pair of layers collides (nothing to look up for a pair).
  bool allCollide() const { return _allCollide; }

  // Changes with every change of the table.
  uint32_t generation() const { return _generation; }

 private:
  std::vector<std::string> _names;
  uint32_t _masks[kMaxLayers];
  uint32_t _generation = 1;
  bool _allCollide = true;
};

}  // namespace engine
