/*
 * Turns queued pointer events into calls on the handlers of game objects. DeliverInput feeds the
 * queue to Process, which finds the topmost graphic with Raycast and searches from it upwards for
 * an object with a matching handler. One gesture is tracked at a time: _press and _drag are chosen
 * at Down, used by Move and Up, and cleared by Up or CancelPointer. Handlers receive the shared
 * _data, so its fields are updated in step with the calls.
 */
#include "engine/ui/EventSystem.h"

#include <algorithm>
#include <cstddef>
#include <vector>

#include "engine/core/DeviceSettings.h"
#include "engine/core/GameObject.h"
#include "engine/core/Runtime.h"
#include "engine/core/Transform.h"
#include "engine/math/Vector2.h"
#include "engine/math/Vector3.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/PointerEvents.h"
#include "engine/ui/RectTransform.h"

namespace engine {

namespace {

// The nearest object from `g` upwards with an enabled component implementing I.
template <class I>
GameObject* HandlerObject(GameObject* g) {
  for (; g; g = g->parentObject())
    for (auto& c : g->components())
      if (dynamic_cast<I*>(c.get()) && c->isActiveAndEnabled()) return g;
  return nullptr;
}

// Calls every active and enabled component of `g` that implements I, not just the first. The list
// is indexed and its size read again on each turn, because a handler may add components and so
// invalidate iterators.
template <class I, class F>
void Execute(GameObject* g, F&& call) {
  if (!g) return;
  for (size_t i = 0; i < g->components().size(); ++i) {
    Component* c = g->components()[i].get();
    if (auto* h = dynamic_cast<I*>(c); h && c->isActiveAndEnabled()) call(*h);
  }
}

// Collects graphics that catch hits, in drawing order.
void CollectDrawn(GameObject* g, std::vector<Graphic*>& out) {
  // Checking activeSelf is enough on the way down: an inactive object ends the walk for its whole
  // subtree.
  if (!g->activeSelf()) return;
  for (auto& c : g->components())
    if (auto* gr = dynamic_cast<Graphic*>(c.get()); gr && gr->isActiveAndEnabled() && gr->raycastTarget())
      out.push_back(gr);
  // Children follow their parent's own graphics, so a later entry is drawn over an earlier one.
  for (Transform* child : g->transform()->children()) CollectDrawn(child->gameObject(), out);
}

// Active root canvases of a subtree; nested canvases draw as part of the canvas above them.
void CollectRootCanvases(GameObject* g, std::vector<Canvas*>& out) {
  if (!g->activeSelf()) return;
  for (auto& c : g->components())
    if (auto* canvas = dynamic_cast<Canvas*>(c.get())) {
      if (canvas->enabled()) out.push_back(canvas);
      // Stops at a disabled canvas too, so canvases nested below it are not collected either.
      return;
    }
  for (Transform* child : g->transform()->children()) CollectRootCanvases(child->gameObject(), out);
}

}  // namespace

EventSystem& EventSystem::Get() { return Runtime::Current().Service<EventSystem>(); }

Vector2 EventSystem::ScreenPointOf(const GameObject& g, Vector2 local) {
  Vector3 w = g.transform()->TransformPoint({local.x, local.y, 0});
  return {w.x, w.y};
}

void EventSystem::TapButton(const Button& button) {
  auto* rt = dynamic_cast<RectTransform*>(button.transform());
  Tap(ScreenPointOf(*button.gameObject(), rt ? rt->rect().center() : Vector2{}));
}

Graphic* EventSystem::Raycast(Vector2 screen) const {
  // Scratch lists kept between calls: a drag hit-tests every frame without allocating.
  std::vector<Canvas*>& canvases = _canvasScratch;
  std::vector<Graphic*>& drawn = _drawnScratch;
  canvases.clear();
  for (auto& scene : Runtime::Current().scenes())
    for (GameObject* root : scene->rootObjects()) CollectRootCanvases(root, canvases);
  // By sorting order, keeping scene order among equals (an insertion sort: few canvases, and
  // unlike a stable library sort it needs no buffer).
  for (size_t i = 1; i < canvases.size(); ++i)
    for (size_t j = i; j > 0 && canvases[j]->sortingOrder() < canvases[j - 1]->sortingOrder(); --j)
      std::swap(canvases[j], canvases[j - 1]);
  // Both loops run backwards because the last drawn lies on top: the highest canvas is tried
  // first, and within it the last graphic.
  for (size_t k = canvases.size(); k-- > 0;) {
    drawn.clear();
    CollectDrawn(canvases[k]->gameObject(), drawn);
    for (size_t i = drawn.size(); i-- > 0;) {
      Graphic* gr = drawn[i];
      RectTransform* rt = gr->rectTransform();
      if (!rt || !rt->ContainsWorldPoint({screen.x, screen.y, 0})) continue;
      // A graphic in a non-blocking group is skipped rather than ending the search, so the hit can
      // fall to one beneath it.
      if (!CanvasGroup::BlocksRaycasts(gr->gameObject())) continue;
      return gr;
    }
  }
  return nullptr;
}

void EventSystem::CancelPointer() {
  // Undelivered events are dropped even when no press is under way.
  _queue.clear();
  if (!_pressed) return;
  // Cleared before the handlers run, so that OnPointerUp can tell this release from one that may
  // still become a click.
  _data.eligibleForClick = false;
  Execute<IPointerUpHandler>(_press.get(), [&](auto& h) { h.OnPointerUp(_data); });
  if (_data.dragging && _drag.get()) Execute<IEndDragHandler>(_drag.get(), [&](auto& h) { h.OnEndDrag(_data); });
  _pressed = false;
  _press.Reset();
  _drag.Reset();
  _data.pointerPress = _data.pointerDrag = nullptr;
  _data.dragging = false;
}

void EventSystem::DeliverInput() {
  if (_queue.empty()) return;
  // Swapping first keeps the loop's list apart from _queue: events queued by a handler wait for
  // the next call instead of growing the vector being iterated. Both vectors also keep their
  // capacity for reuse.
  _delivering.swap(_queue);
  for (const RawEvent& e : _delivering) Process(e);
  _delivering.clear();
}

void EventSystem::Process(const RawEvent& e) {
  if (_pressed && e.pointerId != _pointerId && !DeviceSettings::multiTouchEnabled()) return;  // a second finger
  Graphic* hit = Raycast(e.position);
  GameObject* hitObject = hit ? hit->gameObject() : nullptr;
  _data.delta = e.position - _data.position;
  _data.position = e.position;
  _data.pointerEnter = hitObject;

  switch (e.kind) {
    case Kind::Down: {
      if (_pressed) return;  // one pointer at a time
      _pressed = true;
      _pointerId = e.pointerId;
      // Clears what the last gesture left, including the delta just computed from its final
      // position; the fields this press needs are then set again.
      _data = {};
      _data.pointerId = e.pointerId;
      _data.position = _data.pressPosition = e.position;
      _data.pointerEnter = hitObject;
      _data.eligibleForClick = true;
      GameObject* press = HandlerObject<IPointerDownHandler>(hitObject);
      if (press) Execute<IPointerDownHandler>(press, [&](auto& h) { h.OnPointerDown(_data); });
      // An object with only a click handler can still become the press target, which the
      // comparison at Up needs.
      if (!press) press = HandlerObject<IPointerClickHandler>(hitObject);
      _press = press;
      _drag = HandlerObject<IDragHandler>(hitObject);
      _data.pointerPress = _press.get();
      _data.pointerDrag = _drag.get();
      break;
    }
    case Kind::Move: {
      if (!_pressed || e.pointerId != _pointerId) return;
      GameObject* drag = _drag.get();
      // The distance is taken from the press point, not from the last event, so small steps add
      // up: 3 pixels right and then 4 up count as 5.
      if (drag && !_data.dragging && (e.position - _data.pressPosition).magnitude() >= _dragThreshold) {
        Execute<IBeginDragHandler>(drag, [&](auto& h) { h.OnBeginDrag(_data); });
        _data.dragging = true;
        // When another object takes the drag, such as a list behind a button, the pressed one gets
        // its pointer-up now and the click is given up. If one object handles both, it stays
        // pressed and may still be clicked on release.
        if (_press.get() != drag) {
          Execute<IPointerUpHandler>(_press.get(), [&](auto& h) { h.OnPointerUp(_data); });
          _data.eligibleForClick = false;
          _press.Reset();
          _data.pointerPress = nullptr;
        }
      }
      // The move that crosses the threshold also delivers the first OnDrag, right after
      // OnBeginDrag.
      if (_data.dragging && _drag.get()) Execute<IDragHandler>(_drag.get(), [&](auto& h) { h.OnDrag(_data); });
      break;
    }
    case Kind::Up: {
      if (!_pressed || e.pointerId != _pointerId) return;
      GameObject* press = _press.get();
      // Pointer-up precedes the click, so a Button's pressed() is already false when its click
      // handlers run.
      Execute<IPointerUpHandler>(press, [&](auto& h) { h.OnPointerUp(_data); });
      GameObject* clickTarget = HandlerObject<IPointerClickHandler>(hitObject);
      // The release must lead to the object that took the press. Sliding from a button's icon to
      // its label still clicks if both lead up to that button; releasing elsewhere does not.
      if (press && press == clickTarget && _data.eligibleForClick) {
        _data.clickCount = 1;
        Execute<IPointerClickHandler>(press, [&](auto& h) { h.OnPointerClick(_data); });
      }
      if (_data.dragging && _drag.get()) Execute<IEndDragHandler>(_drag.get(), [&](auto& h) { h.OnEndDrag(_data); });
      // The gesture is cleared only after the up, click and end-drag calls, which still read it.
      _pressed = false;
      _press.Reset();
      _drag.Reset();
      _data.pointerPress = _data.pointerDrag = nullptr;
      _data.dragging = false;
      break;
    }
  }
}

}  // namespace engine
