#include "engine/ui/Image.h"

namespace engine {

float Image::GetMaterialFloat(const std::string& name, float fallback) const {
  for (auto& [n, v] : _materialFloats)
    if (n == name) return v;
  return fallback;
}

void Image::SetMaterialFloat(const std::string& name, float value) {
  for (auto& [n, v] : _materialFloats)
    if (n == name) {
      v = value;
      return;
    }
  _materialFloats.emplace_back(name, value);
}

}  // namespace engine
