/*
 * Reads and writes single coordinates of a transform's world position, and walks the tree below a
 * transform to list its descendants or pick one at random. Each setter takes the whole position,
 * replaces one coordinate and writes it back, and the Increase functions chain a getter and a
 * setter. The random pick builds on the full descendant list, so its cost grows with the size of
 * the subtree.
 */
#include "game/Systems/Utility/TransformExtensions.h"

#include <stdexcept>
#include <string>

#include "engine/core/PlatformLog.h"
#include "engine/core/Random.h"
#include "engine/core/Transform.h"
#include "game/Systems/Utility/RequireObject.h"

namespace Orvane::Systems::Utility {

using engine::Transform;
using engine::Vector3;

void TransformExtensions::SetX(Transform* t, float x) {
  Vector3 p = detail::Require(t, "SetX", "transform")->position();
  t->setPosition({x, p.y, p.z});
}
void TransformExtensions::SetY(Transform* t, float y) {
  Vector3 p = detail::Require(t, "SetY", "transform")->position();
  t->setPosition({p.x, y, p.z});
}
void TransformExtensions::SetZ(Transform* t, float z) {
  Vector3 p = detail::Require(t, "SetZ", "transform")->position();
  t->setPosition({p.x, p.y, z});
}
float TransformExtensions::GetX(const Transform* t) { return detail::Require(t, "GetX", "transform")->position().x; }
float TransformExtensions::GetY(const Transform* t) { return detail::Require(t, "GetY", "transform")->position().y; }
float TransformExtensions::GetZ(const Transform* t) { return detail::Require(t, "GetZ", "transform")->position().z; }
// GetX runs first as an argument, so a missing transform is reported under the name GetX, not
// SetX.
void TransformExtensions::IncreaseX(Transform* t, float dx) { SetX(t, GetX(t) + dx); }
void TransformExtensions::IncreaseY(Transform* t, float dy) { SetY(t, GetY(t) + dy); }
void TransformExtensions::IncreaseZ(Transform* t, float dz) { SetZ(t, GetZ(t) + dz); }

// The starting transform itself is left out. With children A and B, where A has a child A1, the
// order is A, A1, B.
static void Collect(const Transform* t, std::vector<Transform*>& out) {
  for (Transform* c : t->children()) {
    out.push_back(c);
    Collect(c, out);
  }
}

// Entries already in a given list stay in front of the new ones, and the returned copy holds them
// too.
std::vector<Transform*> TransformExtensions::GetAllChildren(const Transform* parent, std::vector<Transform*>* list) {
  std::vector<Transform*> local;
  std::vector<Transform*>& out = list ? *list : local;
  Collect(detail::Require(parent, "GetAllChildren", "parent"), out);
  return out;
}

Transform* TransformExtensions::GetRandomChild(const Transform* t) {
  std::vector<Transform*> all = GetAllChildren(detail::Require(t, "GetRandomChild", "transform"));
  // Logged before the check below, so an empty subtree still logs 0 before it throws.
  engine::PlatformLog::Info(std::to_string(all.size()));
  if (all.empty()) throw std::out_of_range("GetRandomChild: the object has no descendants");
  // Relies on the integer Range excluding its upper bound: three descendants need an index from 0
  // to 2.
  return all[static_cast<size_t>(engine::Random::Range(0, static_cast<int>(all.size())))];
}

}  // namespace Orvane::Systems::Utility
