#pragma once
#include <utility>
#include <vector>
#include <string>

#include "engine/ui/Graphic.h"

namespace engine {


// A picture on a canvas: a sprite (by name) and a tint. An image with a material draws
// through it (shader properties set on the material reach the frontend).
class Image : public Graphic {
 public:
  const std::string& sprite() const { return _sprite; }
  void setSprite(std::string s) { _sprite = std::move(s); }
  float fillAmount() const { return _fillAmount; }
  void setFillAmount(float f) { _fillAmount = f < 0 ? 0 : (f > 1 ? 1 : f); }
  // Per-image material values (named floats), for shaders that read them.
  float GetMaterialFloat(const std::string& name, float fallback = 0) const;
  void SetMaterialFloat(const std::string& name, float value);
  const std::string& shader() const { return _shader; }
  void setShader(std::string s) { _shader = std::move(s); }
  void VisitFields(FieldVisitor& v) override;

 protected:
  std::string _sprite;
  std::string _shader;
  float _fillAmount = 1;
  std::vector<std::pair<std::string, float>> _materialFloats;
};

}  // namespace engine
