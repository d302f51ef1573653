/*
 * Opens and closes a screen panel as the UI state changes. A state notice reaches
 * UISystem_OnStateChanged, which compares the state with the panel's list and starts either
 * ActivateContent or DeactivateContent, followed by the matching callback. Both work between two
 * stored points, on screen and off, that AssignReferences must have set first. The tweens run on
 * after these calls return, so their callbacks hold handles and check them before use.
 */
#include "game/Systems/UI/UIBehaviour.h"

#include <algorithm>

#include "engine/core/GameObject.h"
#include "engine/core/Random.h"
#include "engine/data/FieldVisitor.h"
#include "engine/data/TypeRegistry.h"
#include "engine/routines/Scheduler.h"
#include "engine/tween/Tween.h"
#include "engine/ui/AspectLayout.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/TweenAnimation.h"
#include "engine/ui/UiTweens.h"
#include "game/Systems/Core/ActionExtensions.h"
#include "game/Systems/UI/UIBehaviour_Component.h"
#include "game/Systems/UI/UIState.h"
#include "game/Systems/UI/UISystem.h"

using engine::Ease;
using engine::Tween;
using engine::Vector3;
using Orvane::Systems::UI::UIState;
using Orvane::Systems::Utility::ActionExtensions;

// Pairs each transition's name with its number. The numbers repeat those of the enum, so a new
// transition needs an entry here as well as a case in GetInactivePoint.
template <>
struct engine::EnumNames<ScreenTransition> {
  static constexpr engine::EnumEntry entries[] = {{"FromLeft", 0}, {"FromRight", 1}, {"FromBottom", 2}, {"FromTop", 3},
                                                  {"Dissolve", 4}, {"Scale", 5},     {"Fade", 6}};
};

void UIBehaviour::OnEnable() {
  // Gathered afresh on each activation; without the clear, a panel switched off and on would
  // notify its components twice.
  comps.clear();
  for (auto* c : GetComponentsInChildren<Orvane::Systems::UI::UIBehaviour_Component>(true)) comps.emplace_back(c);
  if (uiSystem) _subscriptions.Add<&UIBehaviour::UISystem_OnStateChanged>(uiSystem->onStateChanged, this);
}

void UIBehaviour::OnDisable() { _subscriptions.Clear(); }

void UIBehaviour::Start() {
  if (!_setUp) AssignReferences();
}

void UIBehaviour::AssignReferences() {
  // Set here rather than in Start, because a state change can get here first; Start then leaves
  // the references alone.
  _setUp = true;
  _content = nullptr;
  for (engine::Transform* c : transform()->children())
    if (c->gameObject()->name() == "Content") {
      _content = c->gameObject();
      break;
    }
  _canvasGroup = GetComponent<engine::CanvasGroup>();
  _activePoint = Vector3::zero();
  // Must follow _activePoint, whose other coordinates GetInactivePoint reuses.
  _inactivePoint = GetInactivePoint();
  // _isOpen is a visited field, so a panel can start out open; its content is then left in place.
  if (!_isOpen && _content) _content->transform()->setLocalPosition(_inactivePoint);
}

engine::RectTransform* UIBehaviour::_Canvas() {
  if (!_canvas) _canvas = dynamic_cast<engine::RectTransform*>(transform());
  return _canvas.get();
}

const std::vector<engine::Handle<UIAnimateable>>& UIBehaviour::_Animateables() {
  // A separate flag, since an empty list is a valid result and must not cause a new search at each
  // opening. Children added after the first search do not pop in.
  if (!_animateablesFound) {
    _animateablesFound = true;
    for (UIAnimateable* a : GetComponentsInChildren<UIAnimateable>(false)) _animateables.emplace_back(a);
  }
  return _animateables;
}

engine::Vector2 UIBehaviour::ViewportSize() {
  engine::RectTransform* r = _Canvas();
  engine::Vector2 size = r ? r->rect().size() : engine::Vector2{};
  // One unit larger than the rectangle, so content shifted by this size ends just past the edge.
  return {size.x + 1, size.y + 1};
}

// Finds where closed content waits. A rectangle 1080 by 1920 gives a size of 1081 by 1921:
// FromLeft waits at x = -2048, FromTop at y = 1921. At a width of 2560, FromLeft uses -2561.
Vector3 UIBehaviour::GetInactivePoint() {
  Vector3 a = _activePoint;
  engine::Vector2 size = ViewportSize();
  float h = size.y;
  // 2048 to the side clears a portrait screen; a wide landscape one needs its own width.
  float side = std::max(2048.0f, size.x);
  switch (transition) {
    case ScreenTransition::FromLeft:
      return {-side, a.y, a.z};
    case ScreenTransition::FromRight:
      return {side, a.y, a.z};
    case ScreenTransition::FromBottom:
      return {a.x, -h, a.z};
    case ScreenTransition::FromTop:
      return {a.x, h, a.z};
    case ScreenTransition::Dissolve:
    case ScreenTransition::Scale:
    case ScreenTransition::Fade:
      // These have no direction of their own, but closed content still has to be off screen, so it
      // is parked on the left.
      return {-side, 0, 0};
  }
  return a;
}

void UIBehaviour::Relayout() {
  if (!_setUp) return;
  // Renewed for an open panel too, so that its next closing goes to the right distance; the
  // content itself moves here only while closed.
  _inactivePoint = GetInactivePoint();
  if (engine::GameObject* c = _content.get(); c && !_isOpen) c->transform()->setLocalPosition(_inactivePoint);
}

void UIBehaviour::UISystem_OnStateChanged(UIState* state) {
  if (!state) return;
  if (!_setUp) AssignReferences();  // a change before set-up: the content must be known
  bool listed = std::find(activeStates.begin(), activeStates.end(), state) != activeStates.end();
  // A pop-up lies over the current screen, so panels that do not list it neither open nor close.
  if (state->isPopUp && !listed) return;
  // Acts only when listing and openness disagree. An open panel going from one listed state to
  // another takes neither branch and does not animate again.
  if (listed && !_isOpen) {
    ActivateContent();
    OnOpened();
    // Set after OnOpened, so onOpen listeners still see the previous value; on closing, onClose
    // listeners still see the state being left.
    currentActiveState = state;
  } else if (!listed && _isOpen) {
    DeactivateContent();
    OnClosed();
    currentActiveState = nullptr;
  }
}

void UIBehaviour::OnOpened() {
  _isOpen = true;
  ActionExtensions::Fire(onOpen);
}

void UIBehaviour::OnClosed() {
  _isOpen = false;
  ActionExtensions::Fire(onClose);
}

void UIBehaviour::ActivateContent() {
  engine::GameObject* content = _content.get();
  engine::Transform* ct = content ? content->transform() : nullptr;
  if (ct) {
    // Starts from the off-screen point whatever position the content was left in, then moves in;
    // Fade skips the movement and appears in place.
    ct->setLocalPosition(_inactivePoint);
    if (transition == ScreenTransition::Fade) {
      ct->setLocalPosition(_activePoint);
    } else {
      engine::Handle<engine::Transform> h = ct;
      Vector3 active = _activePoint;
      Tween::MoveLocal(ct, active, time).SetEase(Ease::Linear).OnComplete([h, active] {
        // Sets the exact end point once the tween is done.
        if (h) h->setLocalPosition(active);
      });
    }
  }
  // A moving panel takes no presses: a tap lands on a screen only once it is in place (a second
  // tap on PLAY is no kick), and never on one that is leaving.
  if (engine::CanvasGroup* g = _canvasGroup.get()) {
    g->setBlocksRaycasts(false);
    engine::Handle<engine::CanvasGroup> group = g;
    engine::Handle<UIBehaviour> self = this;
    // Runs for every transition, not just the fading ones, because closing leaves the group's
    // alpha at 0.
    engine::UiTweens::Fade(g, 1, time).SetEase(Ease::Linear).OnComplete([group, self] {
      // The panel may have been closed while fading in; without the _isOpen check it would take
      // presses again while leaving.
      if (group && self && self->_isOpen) group->setBlocksRaycasts(true);
    });
  }
  if (ct && transition == ScreenTransition::Scale) Tween::Scale(ct, 1.0f, time).SetEase(Ease::Linear);
  const auto& pops = _Animateables();
  for (size_t i = 0; i < pops.size(); ++i) {
    UIAnimateable* a = pops[i].get();
    if (!a) continue;
    // Shrunk before the tween is made, so children with a later start stay hidden until their
    // turn.
    a->transform()->setLocalScale(Vector3::zero());
    // Grown in (to 1, or to the scale its layout gives it on this screen), the child's own
    // authored animations start again from their beginning.
    float rest = 1.0f;
    if (auto* layout = a->GetComponent<engine::AspectLayout>()) rest = layout->scale();
    engine::Handle<engine::GameObject> child = a->gameObject();
    Tween::Scale(a->transform(), rest, time)
        .SetEase(Ease::Linear)
        .SetDelay(static_cast<float>(i) * 0.025f)
        .OnComplete([child] {
          if (engine::GameObject* g = child.get())
            for (size_t k = 0; k < g->components().size(); ++k)
              if (auto* anim = dynamic_cast<engine::TweenAnimation*>(g->components()[k].get())) anim->Restart();
        });
  }
  for (const auto& h : comps)
    if (auto* c = h.get()) c->Activated();
}

void UIBehaviour::DeactivateContent() {
  engine::GameObject* content = _content.get();
  engine::Transform* ct = content ? content->transform() : nullptr;
  if (ct) {
    // The mirror of opening: content is put at the on-screen point first, then moves off, or with
    // Fade jumps off at once.
    ct->setLocalPosition(_activePoint);
    if (transition == ScreenTransition::Fade) {
      ct->setLocalPosition(_inactivePoint);
    } else {
      engine::Handle<engine::Transform> h = ct;
      Vector3 inactive = _inactivePoint;
      Tween::MoveLocal(ct, inactive, time).SetEase(Ease::Linear).OnComplete([h, inactive] {
        if (h) h->setLocalPosition(inactive);
      });
    }
  }
  engine::CanvasGroup* group = _canvasGroup.get();
  if (group) group->setBlocksRaycasts(false);
  // Dissolve alone lowers the alpha during the closing; with the others the delayed call at the
  // end sets it to 0.
  if (group && transition == ScreenTransition::Dissolve) engine::UiTweens::Fade(group, 0, time);
  if (ct && transition == ScreenTransition::Scale) Tween::Scale(ct, 0.0f, time).SetEase(Ease::Linear);
  for (const auto& h : comps)
    if (auto* c = h.get()) c->Deactivated();
  // Not tied to the panel; a group destroyed meanwhile is skipped.
  engine::Handle<engine::CanvasGroup> g = group;
  engine::Scheduler::Get().Delay(time, [g] {
    if (g) g->setAlpha(0);
  });
}

// Moves the content and nothing else: _isOpen, the alpha, the press blocking and the callbacks
// stay as they were. InstantHide works the same way.
void UIBehaviour::InstantShow() {
  if (engine::GameObject* c = _content.get()) c->transform()->setLocalPosition(_activePoint);
}

void UIBehaviour::InstantHide() {
  if (engine::GameObject* c = _content.get()) c->transform()->setLocalPosition(_inactivePoint);
}

void UIBehaviour::TestActivate() {
  // An empty list has no index to draw.
  if (activeStates.empty()) return;
  UIState* s = activeStates[static_cast<size_t>(engine::Random::Range(0, static_cast<int>(activeStates.size())))];
  if (s) s->Activate();
}

void UIBehaviour::VisitFields(engine::FieldVisitor& v) {
  v.Field("uiSystem", uiSystem);
  v.Field("activeStates", activeStates);
  v.Field("transition", transition);
  v.Field("time", time);
  v.Field("_isOpen", _isOpen);
}

ENGINE_REGISTER_TYPE(UIBehaviour)
ENGINE_REGISTER_TYPE(UIAnimateable)
