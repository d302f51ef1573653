/*
 * Turns a notification into a short tween of the object's height. The subscription made in
 * OnEnable leads to Bob, which starts a linked two-loop tween and keeps no reference to it, so
 * OnDisable only stops new bobs.
 */
#include "game/Scripts/Obstacles/AddForceOnEvent.h"

#include "engine/core/GameObject.h"
#include "engine/data/FieldVisitor.h"
#include "engine/data/TypeRegistry.h"
#include "engine/tween/Tween.h"
#include "game/Systems/Core/Events/SimpleEvent.h"

void AddForceOnEvent::OnEnable() {
  if (_whenToAddForce) _subscriptions.Add<&AddForceOnEvent::Bob>(*_whenToAddForce, this);
}

void AddForceOnEvent::OnDisable() { _subscriptions.Clear(); }

void AddForceOnEvent::Bob() {
  engine::Transform* t = transform();
  // The end height is worked out once, at the call: from y = 2 with `_height` 1.5 the tween goes
  // to 3.5 and back to 2.
  engine::Tween::Float([t] { return t->position().y; },
                       [t](float y) {
                         // The position is read again on each step and only y is replaced, so
                         // sideways movement made by other code during the bob is kept.
                         engine::Vector3 p = t->position();
                         p.y = y;
                         t->setPosition(p);
                       },
                       t->position().y + _height, _time, t)
      .SetEase(_animationCurve)
      .SetLoops(2, engine::LoopType::Yoyo)
      .SetLink(gameObject());
}

void AddForceOnEvent::VisitFields(engine::FieldVisitor& v) {
  v.Field("_whenToAddForce", _whenToAddForce);
  v.Field("_animationCurve", _animationCurve);
  v.Field("_time", _time);
  v.Field("_height", _height);
}

ENGINE_REGISTER_TYPE(AddForceOnEvent)
