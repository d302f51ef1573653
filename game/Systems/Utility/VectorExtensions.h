/*
 * Small vector helpers that take their arguments by value and return the result, so a caller's own
 * vector changes only if it is assigned back. The position conversions shift between corner-based
 * and centre-based coordinates, and the random draws use up values of the engine's shared
 * generator.
 */
#pragma once
#include "engine/core/Random.h"
#include "engine/math/Vector2.h"
#include "engine/math/Vector3.h"
#include "engine/math/Vector3Int.h"
#include "game/Systems/Utility/NumberExtensions.h"

namespace Orvane::Systems::Utility {

struct Vector2Extensions {
  static engine::Vector2 SetX(engine::Vector2 v, float x) { return {x, v.y}; }
  static engine::Vector2 SetY(engine::Vector2 v, float y) { return {v.x, y}; }
  // A float drawn between v.x and v.y.
  static float Random(engine::Vector2 v) { return engine::Random::Range(v.x, v.y); }
  // With size (100, 50), coord (0, 0) becomes (-50, -25) and the middle (50, 25) becomes (0, 0).
  static engine::Vector2 TextureCoordToLocalPosition(engine::Vector2 coord, engine::Vector2 size) {
    return coord - size / 2;
  }
  // Undoes TextureCoordToLocalPosition when given the same size.
  static engine::Vector2 LocalPositionToTextureCoord(engine::Vector2 p, engine::Vector2 size) { return p + size / 2; }
};

struct Vector3Extensions {
  static engine::Vector3 SetX(engine::Vector3 v, float x) { return {x, v.y, v.z}; }
  static engine::Vector3 SetY(engine::Vector3 v, float y) { return {v.x, y, v.z}; }
  static engine::Vector3 SetZ(engine::Vector3 v, float z) { return {v.x, v.y, z}; }
  // Per coordinate, a float drawn between a and b.
  static engine::Vector3 Random(engine::Vector3 a, engine::Vector3 b) {
    float x = engine::Random::Range(a.x, b.x);
    float y = engine::Random::Range(a.y, b.y);
    float z = engine::Random::Range(a.z, b.z);
    return {x, y, z};
  }
  // For width 4 and height 6, (0, 0) gives (-1.5, 3, 0) and (3, 5) gives (1.5, -2, 0): y is
  // flipped, only x gets the half step, and v.z is dropped.
  static engine::Vector3 GetWorldPos(engine::Vector3 v, float width, float height) {
    return {v.x - width / 2 + 0.5f, height / 2 - v.y, 0};
  }
};

struct Vector3IntExtensions {
  static engine::Vector3Int ToVector3Int(engine::Vector3 v) {
    return {FloatExtensions::ToInt(v.x), FloatExtensions::ToInt(v.y), FloatExtensions::ToInt(v.z)};
  }
};

}  // namespace Orvane::Systems::Utility
