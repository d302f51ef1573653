/*
 * Starts a transparency fade when a tagged collider enters the trigger. OnTriggerEnter swaps the
 * material, then a tween writes each value into _mpb and hands the block to the renderer.
 * Overlapping fades share that one block, so the last to run in a frame decides what is seen.
 */
#include "game/Scripts/Utils/FinishLine.h"

#include "engine/core/GameObject.h"
#include "engine/data/FieldVisitor.h"
#include "engine/data/TypeRegistry.h"
#include "engine/physics/Collider.h"
#include "engine/render/Material.h"
#include "engine/render/Shader.h"
#include "engine/render/SkinnedMeshRenderer.h"
#include "engine/tween/Tween.h"

namespace ov_thudder::Scripts::Utils {

// The id is looked up on the first call and kept in the static for later ones.
int FinishLine::Transparency() {
  static const int id = engine::Shader::PropertyToID("_Transparency");
  return id;
}

void FinishLine::OnTriggerEnter(engine::Collider& other) {
  if (!other.CompareTag("Player")) return;
  if (!_mpb) _mpb.emplace();
  if (engine::SkinnedMeshRenderer* r = _renderer.get()) r->setMaterial(_transparentMaterial);
  _mpb->SetFloat(Transparency(), 1.0f);
  // The tween holds a handle, so a step that finds the component gone does nothing. _mpb is filled
  // above and not emptied here, so the steps can dereference it.
  engine::Handle<FinishLine> self = this;
  // The fade starts from the 1 just written, even when an earlier fade writes the block in the
  // same pass before this one reads its start.
  engine::Tween::Float([] { return 1.0f; },
                       [self](float value) {
                         FinishLine* line = self.get();
                         if (!line) return;
                         line->_mpb->SetFloat(Transparency(), value);
                         if (engine::SkinnedMeshRenderer* r = line->_renderer.get()) r->SetPropertyBlock(*line->_mpb);
                       },
                       kFadedTransparency, kFadeSeconds, gameObject());
}

void FinishLine::VisitFields(engine::FieldVisitor& v) {
  v.Field("_renderer", _renderer);
  v.Field("_transparentMaterial", _transparentMaterial);
}

}  // namespace ov_thudder::Scripts::Utils

ENGINE_REGISTER_TYPE(ov_thudder::Scripts::Utils::FinishLine)
