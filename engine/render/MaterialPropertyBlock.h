#pragma once
#include <span>
#include <string_view>
#include <vector>

#include "engine/math/Color.h"

namespace engine {

// Named float and colour values that override a renderer's material for that renderer only.
// A block is a plain value: Renderer::SetPropertyBlock copies it into the renderer, so later
// changes to the block reach the renderer only when it is applied again. Writing a property
// that is already in the block does not allocate.
class MaterialPropertyBlock {
 public:
  struct FloatValue {
    int id;
    float value;
  };
  struct ColorValue {
    int id;
    Color value;
  };

  void SetFloat(int id, float value);
  void SetFloat(std::string_view name, float value);
  void SetColor(int id, Color value);
  void SetColor(std::string_view name, Color value);

  // The value, or 0 / a transparent black when the block does not hold the property.
  float GetFloat(int id) const;
  float GetFloat(std::string_view name) const;
  Color GetColor(int id) const;
  Color GetColor(std::string_view name) const;
  bool TryGetFloat(int id, float& out) const;
  bool TryGetColor(int id, Color& out) const;
  bool HasFloat(int id) const;
  bool HasColor(int id) const;

  bool isEmpty() const { return _floats.empty() && _colors.empty(); }
  // Drops every value (the storage is kept for reuse).
  void Clear();

  std::span<const FloatValue> floats() const { return _floats; }
  std::span<const ColorValue> colors() const { return _colors; }

 private:
  std::vector<FloatValue> _floats;
  std::vector<ColorValue> _colors;
};

}  // namespace engine
