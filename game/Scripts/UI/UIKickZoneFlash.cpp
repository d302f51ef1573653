/*
 * Shows the player which power meter zone a press landed in. OnPointerDown finds the meter, turns
 * its pointer angle into a zone name, looks that name up in _zones and starts two timed effects on
 * the text: a pop-in tween and a delayed hide. Both are tied to this object and run on real time,
 * so a changed time scale does not stretch them.
 */
#include "game/Scripts/UI/UIKickZoneFlash.h"

#include "engine/core/GameObject.h"
#include "engine/core/Runtime.h"
#include "engine/data/FieldVisitor.h"
#include "engine/data/TypeRegistry.h"
#include "engine/tween/Tween.h"
#include "engine/ui/Text.h"
#include "game/Scripts/Gameplay/PowerMeter.h"
#include "game/Systems/Input/CustomInput.h"

void UIKickZoneFlash::Awake() {
  if (engine::Text* t = _text.get()) t->setEnabled(false);
}

void UIKickZoneFlash::OnEnable() {
  if (_tamselInputSystem) _subscriptions.Add<&UIKickZoneFlash::OnPointerDown>(_tamselInputSystem->onPointerDown, this);
}

void UIKickZoneFlash::OnDisable() { _subscriptions.Clear(); }

void UIKickZoneFlash::OnPointerDown() {
  PowerMeter* meter = engine::Runtime::Current().FindFirstObjectOfType<PowerMeter>();
  engine::Text* text = _text.get();
  // The meter may have taken this press first (it is stopped, its pointer where the press
  // found it) or not yet; either way the pointer shows the zone of this kick. Once the meter
  // is gone, presses find none.
  if (!meter || !meter->pointer() || !text) return;
  std::string zone = meter->WrapAngle(meter->pointer()->localEulerAngles().y);
  const ZoneLabel* label = nullptr;
  // The loop has no early exit, so when two entries share a level the later one wins.
  for (const ZoneLabel& z : _zones)
    if (z.level == zone) label = &z;
  if (!label) return;
  _shown = label->label;
  text->setText(label->label);
  text->setColor(label->color);
  text->setEnabled(true);
  engine::Transform* t = text->transform();
  // Each flash restarts from 0.4 scale; OutBack overshoots full size before settling at 1.
  t->setLocalScale({0.4f, 0.4f, 1});
  engine::Tween::Scale(t, 1.0f, 0.25f).SetEase(engine::Ease::OutBack).SetTimeScaleIndependent().SetLink(gameObject());
  // The previous hide must be cancelled first: with 1.2 seconds, a press at 0 and another at 1.0,
  // the old timer would end the second flash after 0.2 seconds.
  _hide.Kill();
  // The delayed call holds a handle, not a raw pointer, because the text may be destroyed before
  // it runs.
  engine::Handle<engine::Text> handle = text;
  _hide = engine::Scheduler::Get().DelayRealtime(
      _showSeconds,
      [handle] {
        if (engine::Text* shown = handle.get()) shown->setEnabled(false);
      },
      gameObject());
}

void UIKickZoneFlash::ZoneLabel::VisitFields(engine::FieldVisitor& v) {
  v.Field("level", level);
  v.Field("label", label);
  v.Field("color", color);
}

void UIKickZoneFlash::VisitFields(engine::FieldVisitor& v) {
  v.Field("_tamselInputSystem", _tamselInputSystem);
  v.Field("_text", _text);
  v.Field("_zones", _zones);
  v.Field("_showSeconds", _showSeconds);
}

ENGINE_REGISTER_TYPE(UIKickZoneFlash)
