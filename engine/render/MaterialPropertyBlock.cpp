/*
 * Stores override values as two flat lists keyed by property identifier, with names converted on
 * the way in. Setters replace an existing entry or append one, so an identifier appears at most
 * once in each list. The getters and the Has tests all rest on the TryGet pair.
 */
#include "engine/render/MaterialPropertyBlock.h"

#include <string_view>

#include "engine/math/Color.h"
#include "engine/render/Shader.h"

namespace engine {

void MaterialPropertyBlock::SetFloat(int id, float value) {
  for (auto& f : _floats)
    if (f.id == id) {
      f.value = value;
      return;
    }
  _floats.push_back({id, value});
}

void MaterialPropertyBlock::SetFloat(std::string_view name, float value) {
  SetFloat(Shader::PropertyToID(name), value);
}

void MaterialPropertyBlock::SetColor(int id, Color value) {
  for (auto& c : _colors)
    if (c.id == id) {
      c.value = value;
      return;
    }
  _colors.push_back({id, value});
}

void MaterialPropertyBlock::SetColor(std::string_view name, Color value) {
  SetColor(Shader::PropertyToID(name), value);
}

bool MaterialPropertyBlock::TryGetFloat(int id, float& out) const {
  for (auto& f : _floats)
    if (f.id == id) {
      out = f.value;
      return true;
    }
  return false;
}

bool MaterialPropertyBlock::TryGetColor(int id, Color& out) const {
  for (auto& c : _colors)
    if (c.id == id) {
      out = c.value;
      return true;
    }
  return false;
}

// Relies on TryGetFloat leaving its output untouched on a miss, so the preset 0 survives as the
// default.
float MaterialPropertyBlock::GetFloat(int id) const {
  float v = 0;
  TryGetFloat(id, v);
  return v;
}

float MaterialPropertyBlock::GetFloat(std::string_view name) const { return GetFloat(Shader::PropertyToID(name)); }

Color MaterialPropertyBlock::GetColor(int id) const {
  // A missing colour reads as clear here but as white in Material, so use TryGetColor or HasColor
  // to tell a missing override from a stored one.
  Color c = Color::clear();
  TryGetColor(id, c);
  return c;
}

Color MaterialPropertyBlock::GetColor(std::string_view name) const { return GetColor(Shader::PropertyToID(name)); }

bool MaterialPropertyBlock::HasFloat(int id) const {
  float v;
  return TryGetFloat(id, v);
}

bool MaterialPropertyBlock::HasColor(int id) const {
  Color c;
  return TryGetColor(id, c);
}

void MaterialPropertyBlock::Clear() {
  _floats.clear();
  _colors.clear();
}

}  // namespace engine
