#pragma once
#include "engine/core/Component.h"
#include "engine/math/Color.h"
#include "engine/render/Bounds.h"
#include "engine/render/MaterialPropertyBlock.h"

namespace engine {

class Material;

// Base of everything the frontend draws: a shared material, a per-renderer property block and
// world bounds. Switching a renderer off (setEnabled(false)) hides it.
class Renderer : public Component {
 public:
  Renderer();

  // The material, shared with every other renderer that uses it.
  Material* material() const { return _material; }
  void setMaterial(Material* m) { _material = m; }

  // Copies the renderer's property block into `out` (empty when it has none).
  void GetPropertyBlock(MaterialPropertyBlock& out) const { out = _block; }
  // Copies `block` into the renderer; an empty block removes the overrides.
  void SetPropertyBlock(const MaterialPropertyBlock& block) { _block = block; }
  bool HasPropertyBlock() const { return !_block.isEmpty(); }
  const MaterialPropertyBlock& propertyBlock() const { return _block; }

  // The value the renderer draws with: its block's value, else its material's, else `fallback`.
  float ResolveFloat(int id, float fallback = 0) const;
  Color ResolveColor(int id, Color fallback = Color::white()) const;

  // The axis-aligned box around what the renderer draws, in world space.
  virtual Bounds bounds() const = 0;

  void VisitFields(FieldVisitor& v) override;

 private:
  Material* _material = nullptr;
  MaterialPropertyBlock _block;
};

}  // namespace engine
