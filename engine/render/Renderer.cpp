/*
 * Resolves the values a renderer draws with, trying its own property block first, then the shared
 * material, then the caller's fallback, so an override stays local to one renderer.
 */
#include "engine/render/Renderer.h"

#include "engine/data/FieldVisitor.h"
#include "engine/math/Color.h"
#include "engine/render/Material.h"

namespace engine {

Renderer::Renderer() { _receivesFrameCalls = false; }

float Renderer::ResolveFloat(int id, float fallback) const {
  float v;
  if (_block.TryGetFloat(id, v)) return v;
  if (_material && _material->TryGetFloat(id, v)) return v;
  return fallback;
}

Color Renderer::ResolveColor(int id, Color fallback) const {
  Color c;
  if (_block.TryGetColor(id, c)) return c;
  if (_material && _material->TryGetColor(id, c)) return c;
  return fallback;
}

void Renderer::VisitFields(FieldVisitor& v) { v.Field("material", _material); }

}  // namespace engine
