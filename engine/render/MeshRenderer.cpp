/*
 * Reports the bounds of an undeformed mesh, in local space straight from the mesh and in world
 * space through the object's transform, and exposes the mesh as a field beside the base
 * renderer's.
 */
#include "engine/render/MeshRenderer.h"

#include "engine/core/GameObject.h"  // IWYU pragma: keep (defines the component lookups)
#include "engine/data/FieldVisitor.h"
#include "engine/data/TypeRegistry.h"
#include "engine/render/Bounds.h"
#include "engine/render/Matrix4x4.h"
#include "engine/render/Mesh.h"
#include "engine/render/Renderer.h"

ENGINE_REGISTER_TYPE(engine::MeshRenderer)

namespace engine {

Bounds MeshRenderer::localBounds() const { return _mesh ? _mesh->bounds() : Bounds(); }

Bounds MeshRenderer::bounds() const { return localBounds().Transformed(LocalToWorldMatrix(*transform())); }

void MeshRenderer::VisitFields(FieldVisitor& v) {
  Renderer::VisitFields(v);
  v.Field("mesh", _mesh);
}

}  // namespace engine
