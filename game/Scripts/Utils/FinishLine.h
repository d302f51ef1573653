#pragma once
#include <optional>

#include "engine/core/Component.h"
#include "engine/core/Object.h"
#include "engine/render/MaterialPropertyBlock.h"

namespace engine {
class Material;
class SkinnedMeshRenderer;
}  // namespace engine

namespace ov_thudder::Scripts::Utils {

// Fades the finish line out as the body passes: each collider tagged "Player" that enters
// gives `_renderer` the `_transparentMaterial` and tweens its "_Transparency" (1 opaque) from
// 1 to 0.1 over 2 s of game time through a per-renderer property block. Every entry starts a
// fade of its own; earlier fades go on.
class FinishLine : public engine::Behaviour {
 public:
  static constexpr float kFadeSeconds = 2.0f;
  static constexpr float kFadedTransparency = 0.1f;

  engine::Handle<engine::SkinnedMeshRenderer> _renderer;
  engine::Material* _transparentMaterial = nullptr;
  std::optional<engine::MaterialPropertyBlock> _mpb;

  // The shader property id of "_Transparency".
  static int Transparency();

  void OnTriggerEnter(engine::Collider& other) override;
  void VisitFields(engine::FieldVisitor& v) override;
};

}  // namespace ov_thudder::Scripts::Utils
