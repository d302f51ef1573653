/*
 * Darkens and clears a backdrop image as the followed panel opens and closes. OnEnable finds the
 * panel through _Behaviour and subscribes to its two callbacks, which start the fades.
 */
#include "game/Systems/UI/UIMenuBehaviourFader.h"

#include "engine/core/GameObject.h"
#include "engine/data/FieldVisitor.h"
#include "engine/data/TypeRegistry.h"
#include "engine/ui/Image.h"
#include "engine/ui/UiTweens.h"
#include "game/Systems/UI/UIBehaviour.h"

namespace Orvane::Systems::UI {

// With _overrideBehaviour set, an empty override gives null; there is no fallback to the parent
// search.
UIBehaviour* UIMenuBehaviourFader::_Behaviour() {
  if (_overrideBehaviour) return _overridenBehaviour.get();
  if (!_behaviour) _behaviour = GetComponentInParent<UIBehaviour>(true);
  return _behaviour.get();
}

void UIMenuBehaviourFader::OnEnable() {
  UIBehaviour* b = _Behaviour();
  if (!b) return;
  b->onOpen.Add<&UIMenuBehaviourFader::OnOpen>(this);
  b->onClose.Add<&UIMenuBehaviourFader::OnClose>(this);
  // Remembered so that OnDisable unsubscribes from this very panel, even if the override has been
  // changed in between.
  _subscribed = b;
}

void UIMenuBehaviourFader::OnDisable() {
  if (UIBehaviour* b = _subscribed.get()) {
    b->onOpen.Remove<&UIMenuBehaviourFader::OnOpen>(this);
    b->onClose.Remove<&UIMenuBehaviourFader::OnClose>(this);
  }
  _subscribed.Reset();
}

void UIMenuBehaviourFader::OnOpen() {
  if (engine::Image* img = ThisImage()) {
    img->setRaycastTarget(true);
    engine::UiTweens::Fade(img, _darkAlpha, 0.33f);
  }
}

// Presses stay blocked until the 0.33 second fade has finished, whereas OnOpen blocks them at
// once. The handle covers an image destroyed during the fade.
void UIMenuBehaviourFader::OnClose() {
  engine::Image* img = ThisImage();
  if (!img) return;
  engine::Handle<engine::Image> h = img;
  engine::UiTweens::Fade(img, 0.0f, 0.33f).OnComplete([h] {
    if (h) h->setRaycastTarget(false);
  });
}

void UIMenuBehaviourFader::VisitFields(engine::FieldVisitor& v) {
  v.Field("_darkAlpha", _darkAlpha);
  v.Field("_overrideBehaviour", _overrideBehaviour);
  v.Field("_overridenBehaviour", _overridenBehaviour);
}

}  // namespace Orvane::Systems::UI

ENGINE_REGISTER_TYPE(Orvane::Systems::UI::UIMenuBehaviourFader)
