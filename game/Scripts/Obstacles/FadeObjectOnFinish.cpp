/*
 * Fades a prop out when the final camera is shown. The event handler swaps the material, resets
 * the property block and starts a tween; each tween step goes through WriteTransparency, which
 * updates the block and hands it to the renderer. The block is shared by all fades of this
 * component.
 */
#include "game/Scripts/Obstacles/FadeObjectOnFinish.h"

#include "engine/core/GameObject.h"
#include "engine/data/FieldVisitor.h"
#include "engine/data/TypeRegistry.h"
#include "engine/render/Material.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/Shader.h"
#include "engine/tween/Tween.h"
#include "game/Systems/Core/EventBus/EventManager.h"
#include "game/Systems/Core/EventBus/GameEvents.h"

using Orvane::Thudder::Scripts::Events::EventManager;

const int FadeObjectOnFinish::Transparency = engine::Shader::PropertyToID("_Transparency");

void FadeObjectOnFinish::OnEnable() {
  _subscriptions.Add<&FadeObjectOnFinish::OnShowFinalCamera>(EventManager::Channel<ShowFinalCamera_Event>(), this);
}

void FadeObjectOnFinish::OnDisable() { _subscriptions.Clear(); }

void FadeObjectOnFinish::OnShowFinalCamera(const ShowFinalCamera_Event&) {
  engine::MeshRenderer* renderer = _renderer.get();
  if (!renderer) return;
  // The block is created on the first event and reused after that. WriteTransparency dereferences
  // it unchecked, so it must exist before the tween starts.
  if (!_mpb) _mpb.emplace();
  renderer->setMaterial(_transparentMaterial);
  // This changes only the component's block; the renderer is given it in WriteTransparency.
  _mpb->SetFloat(Transparency, 1);
  // The start is the value written now: a fade still running would otherwise have moved the
  // block on before this one reads its start at the tween runner's next pass.
  float from = _mpb->GetFloat(Transparency);
  // The step callback holds a raw `this`, so the link to the object below is needed to end the
  // tween with it.
  engine::Tween::Float([from] { return from; }, [this](float value) { WriteTransparency(value); }, kFadedTransparency,
                       kFadeSeconds, this)
      .SetLink(gameObject());
}

void FadeObjectOnFinish::WriteTransparency(float value) {
  _mpb->SetFloat(Transparency, value);
  // The renderer is looked up on every step because it may be destroyed while the fade runs.
  if (engine::MeshRenderer* r = _renderer.get()) r->SetPropertyBlock(*_mpb);
}

void FadeObjectOnFinish::VisitFields(engine::FieldVisitor& v) {
  v.Field("_renderer", _renderer);
  v.Field("_transparentMaterial", _transparentMaterial);
}

ENGINE_REGISTER_TYPE(FadeObjectOnFinish)
