/*
 * Looks up and changes a material's named float and colour values. Callers may use a name or an
 * identifier; names are turned into identifiers first, and the lookups then scan a list comparing
 * integers. Each entry caches the identifier of its own name, filled by OnEnable or on the first
 * scan that reaches it.
 */
#include "engine/render/Material.h"

#include <string>
#include <utility>

#include "engine/core/DataAsset.h"
#include "engine/data/FieldVisitor.h"
#include "engine/data/TypeRegistry.h"
#include "engine/math/Color.h"
#include "engine/render/Shader.h"

ENGINE_REGISTER_TYPE(engine::Material)

namespace engine {

namespace {
const int kColor = Shader::PropertyToID("_Color");

// Writes the cached identifier even during const lookups, which is why the material's lists are
// mutable. A negative id means not resolved yet.
template <class P>
int Resolve(P& p) {
  if (p.id < 0) p.id = Shader::PropertyToID(p.name);
  return p.id;
}
}  // namespace

void MaterialFloat::VisitFields(FieldVisitor& v) {
  v.Field("name", name);
  v.Field("value", value);
}

void MaterialColor::VisitFields(FieldVisitor& v) {
  v.Field("name", name);
  v.Field("value", value);
}

Material::Material(std::string name, std::string shader) : DataAsset(std::move(name)), _shader(std::move(shader)) {}

// Resolve would keep an identifier that is already set, so a renamed entry would go on answering
// to its old name; here every entry is looked up again.
void Material::OnEnable() {
  // Stored names may have been rewritten since the identifiers were cached.
  for (auto& f : _floats) f.id = Shader::PropertyToID(f.name);
  for (auto& c : _colors) c.id = Shader::PropertyToID(c.name);
}

void Material::VisitFields(FieldVisitor& v) {
  v.Field("shader", _shader);
  v.Field("floats", _floats);
  v.Field("colors", _colors);
}

// Linear scan in which the first match wins. The pointer goes into the vector, so it must not be
// kept across a call that adds a property.
MaterialFloat* Material::FindFloat(int id) const {
  for (auto& f : _floats)
    if (Resolve(f) == id) return &f;
  return nullptr;
}

MaterialColor* Material::FindColor(int id) const {
  for (auto& c : _colors)
    if (Resolve(c) == id) return &c;
  return nullptr;
}

bool Material::HasFloat(int id) const { return FindFloat(id) != nullptr; }
bool Material::HasColor(int id) const { return FindColor(id) != nullptr; }

bool Material::TryGetFloat(int id, float& out) const {
  if (auto* f = FindFloat(id)) {
    out = f->value;
    return true;
  }
  return false;
}

bool Material::TryGetColor(int id, Color& out) const {
  if (auto* c = FindColor(id)) {
    out = c->value;
    return true;
  }
  return false;
}

float Material::GetFloat(int id) const {
  auto* f = FindFloat(id);
  return f ? f->value : 0.0f;
}

float Material::GetFloat(std::string_view name) const { return GetFloat(Shader::PropertyToID(name)); }

Color Material::GetColor(int id) const {
  auto* c = FindColor(id);
  return c ? c->value : Color::white();
}

Color Material::GetColor(std::string_view name) const { return GetColor(Shader::PropertyToID(name)); }

void Material::SetFloat(int id, float value) {
  if (auto* f = FindFloat(id)) {
    f->value = value;
    return;
  }
  // The name is recovered from the identifier because only the name and value are visited as
  // fields; the identifier is worked out again from it.
  _floats.push_back({Shader::PropertyName(id), value, id});
}

void Material::SetFloat(std::string_view name, float value) { SetFloat(Shader::PropertyToID(name), value); }

void Material::SetColor(int id, Color value) {
  if (auto* c = FindColor(id)) {
    c->value = value;
    return;
  }
  _colors.push_back({Shader::PropertyName(id), value, id});
}

void Material::SetColor(std::string_view name, Color value) { SetColor(Shader::PropertyToID(name), value); }

Color Material::color() const { return GetColor(kColor); }
void Material::setColor(Color c) { SetColor(kColor, c); }

}  // namespace engine
