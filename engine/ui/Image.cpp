/*
 * Keeps an image's material floats as a list of id and value pairs searched in order; the
 * overloads taking a name turn it into an id and share the same entries.
 */
#include "engine/ui/Image.h"

#include <string>

#include "engine/render/Shader.h"

namespace engine {

float Image::GetMaterialFloat(int id, float fallback) const {
  for (auto& [n, v] : _materialFloats)
    if (n == id) return v;
  return fallback;
}

void Image::SetMaterialFloat(int id, float value) {
  for (auto& [n, v] : _materialFloats)
    if (n == id) {
      v = value;
      return;
    }
  // Reached only when no entry has this id, so setting a value twice never adds a second pair.
  _materialFloats.emplace_back(id, value);
}

float Image::GetMaterialFloat(const std::string& name, float fallback) const {
  return GetMaterialFloat(Shader::PropertyToID(name), fallback);
}

void Image::SetMaterialFloat(const std::string& name, float value) {
  SetMaterialFloat(Shader::PropertyToID(name), value);
}

}  // namespace engine
