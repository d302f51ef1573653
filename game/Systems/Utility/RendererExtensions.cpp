/*
 * Tests a renderer's bounds against a camera's view frustum, answering false for a null pointer
 * instead of throwing.
 */
#include "game/Systems/Utility/RendererExtensions.h"

#include "engine/camera/Camera.h"
#include "engine/render/Renderer.h"

namespace Orvane::Systems::Utility {

bool RendererExtensions::IsVisibleFrom(const engine::Renderer* renderer, const engine::Camera* camera) {
  return renderer && camera && camera->frustum().Intersects(renderer->bounds());
}

}  // namespace Orvane::Systems::Utility
