#pragma once

namespace engine {
class Camera;
class Renderer;
}  // namespace engine

namespace Orvane::Systems::Utility {

struct RendererExtensions {
  // True when the renderer's world bounding box intersects the camera's view frustum.
  static bool IsVisibleFrom(const engine::Renderer* renderer, const engine::Camera* camera);
};

}  // namespace Orvane::Systems::Utility
