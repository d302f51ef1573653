#pragma once
#include <vector>

namespace engine {
class Transform;
}

namespace Orvane::Systems::Utility {

// World-position helpers and descendant queries; a missing transform throws
// std::invalid_argument.
struct TransformExtensions {
  static void SetX(engine::Transform* t, float x);
  static void SetY(engine::Transform* t, float y);
  static void SetZ(engine::Transform* t, float z);
  static float GetX(const engine::Transform* t);
  static float GetY(const engine::Transform* t);
  static float GetZ(const engine::Transform* t);
  static void IncreaseX(engine::Transform* t, float dx);
  static void IncreaseY(engine::Transform* t, float dy);
  static void IncreaseZ(engine::Transform* t, float dz);
  // Appends every descendant depth first (a child, then its descendants) to `list`, or to a
  // new list when none is given, and returns it.
  static std::vector<engine::Transform*> GetAllChildren(const engine::Transform* parent,
                                                        std::vector<engine::Transform*>* list = nullptr);
  // Logs the number of descendants and returns one drawn uniformly; throws
  // std::out_of_range when there is none.
  static engine::Transform* GetRandomChild(const engine::Transform* t);
};

}  // namespace Orvane::Systems::Utility
