/*
 * Relays pointer notifications from the screen element to the callback lists of the CustomInput
 * asset. Each handler first asks HasInput, then fires the matching list; only the drag passes its
 * event data on. Pressed counts and drag state live in the asset, not here.
 */
#include "game/Systems/Input/InputArea.h"

#include "engine/core/DeviceSettings.h"
#include "engine/core/GameObject.h"
#include "engine/core/PlatformLog.h"
#include "engine/core/Time.h"
#include "engine/data/FieldVisitor.h"
#include "engine/data/TypeRegistry.h"
#include "game/Systems/Core/ActionExtensions.h"
#include "game/Systems/Input/CustomInput.h"

using Orvane::Systems::Utility::ActionExtensions;

void InputArea::Awake() {
  engine::DeviceSettings::SetNeverSleep(true);
  // CustomInput::IsPointerDown holds only at a count of exactly one, so a second finger counted as
  // pressed would turn it false.
  engine::DeviceSettings::SetMultiTouchEnabled(false);
  engine::Time::SetTargetFrameRate(60);
}

// The scene data must set the input asset; without it the notifications are dropped (once
// reported) instead of failing.
bool InputArea::HasInput() {
  if (_customInput) return true;
  // The flag belongs to this component and is not reset, so each input area reports at most once.
  if (!_reportedMissingInput)
    engine::PlatformLog::Error("InputArea '" + gameObject()->name() +
                               "' has no _customInput; pointer input is ignored");
  _reportedMissingInput = true;
  return false;
}

void InputArea::OnDrag(engine::PointerEventData& e) {
  // The list takes the event as const, so listeners can read it but not change it.
  if (HasInput()) ActionExtensions::Fire(_customInput->onDrag, static_cast<const engine::PointerEventData&>(e));
}
void InputArea::OnBeginDrag(engine::PointerEventData&) {
  if (HasInput()) ActionExtensions::Fire(_customInput->onBeginDrag);
}
void InputArea::OnEndDrag(engine::PointerEventData&) {
  if (HasInput()) ActionExtensions::Fire(_customInput->onEndDrag);
}
void InputArea::OnPointerUp(engine::PointerEventData&) {
  if (HasInput()) ActionExtensions::Fire(_customInput->onPointerUp);
}
void InputArea::OnPointerDown(engine::PointerEventData&) {
  if (HasInput()) ActionExtensions::Fire(_customInput->onPointerDown);
}
void InputArea::OnPointerClick(engine::PointerEventData&) {
  if (HasInput()) ActionExtensions::Fire(_customInput->onClick);
}

void InputArea::VisitFields(engine::FieldVisitor& v) { v.Field("_customInput", _customInput); }

ENGINE_REGISTER_TYPE(InputArea)
