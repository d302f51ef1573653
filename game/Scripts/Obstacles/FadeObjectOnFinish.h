#pragma once
#include <optional>

#include "engine/core/Component.h"
#include "engine/core/Object.h"
#include "engine/core/Subscriptions.h"
#include "engine/render/MaterialPropertyBlock.h"

class ShowFinalCamera_Event;
namespace engine {
class Material;
class MeshRenderer;
}  // namespace engine

// A prop that would stand between the finish camera and the body: on ShowFinalCamera_Event
// its renderer takes the transparent material for good and "_Transparency" (1 fully visible)
// goes from 1 to 0.1 over 2 seconds of game time (default ease), written through the
// renderer's property block; the fade dies with the object. A second event writes 1 again and
// starts another fade beside the running one; both end at 0.1. Without a renderer it does
// nothing. Listens from its activation to its deactivation.
class FadeObjectOnFinish : public engine::Behaviour {
 public:
  static const int Transparency;
  static constexpr float kFadedTransparency = 0.1f;
  static constexpr float kFadeSeconds = 2;

  void OnEnable() override;
  void OnDisable() override;
  void VisitFields(engine::FieldVisitor& v) override;

 private:
  void OnShowFinalCamera(const ShowFinalCamera_Event&);
  void WriteTransparency(float value);

  engine::Handle<engine::MeshRenderer> _renderer;
  engine::Material* _transparentMaterial = nullptr;
  std::optional<engine::MaterialPropertyBlock> _mpb;
  engine::Subscriptions<1> _subscriptions;
};
