#pragma once
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "engine/ui/Graphic.h"

namespace engine {

class RenderTexture;

// A picture on a canvas: a sprite (by name) or a render target (a video's pictures), and a
// tint. Named material floats reach the image's shader in the frontend.
class Image : public Graphic {
 public:
  const std::string& sprite() const { return _sprite; }
  void setSprite(std::string s) { _sprite = std::move(s); }
  float fillAmount() const { return _fillAmount; }
  void setFillAmount(float f) { _fillAmount = f < 0 ? 0 : (f > 1 ? 1 : f); }
  // Per-image material floats by shader property id (Shader::PropertyToID) or name.
  float GetMaterialFloat(int propertyId, float fallback = 0) const;
  void SetMaterialFloat(int propertyId, float value);
  float GetMaterialFloat(const std::string& name, float fallback = 0) const;
  void SetMaterialFloat(const std::string& name, float value);
  // A render target shown instead of the sprite; shared with whoever draws into it.
  const std::shared_ptr<RenderTexture>& texture() const { return _texture; }
  void setTexture(std::shared_ptr<RenderTexture> t) { _texture = std::move(t); }
  const std::string& shader() const { return _shader; }
  void setShader(std::string s) { _shader = std::move(s); }
  void VisitFields(FieldVisitor& v) override;

 protected:
  std::string _sprite;
  std::string _shader;
  std::shared_ptr<RenderTexture> _texture;
  float _fillAmount = 1;
  std::vector<std::pair<int, float>> _materialFloats;
};

}  // namespace engine
