#pragma once
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/DataAsset.h"
#include "engine/math/Color.h"

namespace engine {

class FieldVisitor;

struct MaterialFloat {
  std::string name;
  float value = 0;
  int id = -1;  // the property identifier of `name`, resolved on first use (not stored)
  void VisitFields(FieldVisitor& v);
};

struct MaterialColor {
  std::string name;
  Color value = Color::white();
  int id = -1;
  void VisitFields(FieldVisitor& v);
};

// A shader name with named float and colour properties. Renderers share materials: a change
// here shows on every renderer that uses it, while a renderer's property block overrides values
// for that renderer alone.
class Material : public DataAsset {
 public:
  Material() = default;
  explicit Material(std::string name, std::string shader = "Standard");

  const std::string& shader() const { return _shader; }
  void setShader(std::string s) { _shader = std::move(s); }

  bool HasFloat(int id) const;
  bool HasColor(int id) const;
  // The property's value, or 0 / white when the material does not have it.
  float GetFloat(int id) const;
  float GetFloat(std::string_view name) const;
  Color GetColor(int id) const;
  Color GetColor(std::string_view name) const;
  bool TryGetFloat(int id, float& out) const;
  bool TryGetColor(int id, Color& out) const;
  // Sets the value, adding the property when the material does not have it yet.
  void SetFloat(int id, float value);
  void SetFloat(std::string_view name, float value);
  void SetColor(int id, Color value);
  void SetColor(std::string_view name, Color value);
  // The "_Color" property.
  Color color() const;
  void setColor(Color c);

  const std::vector<MaterialFloat>& floats() const { return _floats; }
  const std::vector<MaterialColor>& colors() const { return _colors; }

  void OnEnable() override;
  void VisitFields(FieldVisitor& v) override;

 private:
  MaterialFloat* FindFloat(int id) const;
  MaterialColor* FindColor(int id) const;

  std::string _shader = "Standard";
  mutable std::vector<MaterialFloat> _floats;
  mutable std::vector<MaterialColor> _colors;
};

}  // namespace engine
