/*
 * Subscribes the asset to its own lists, so its press count and drag flag follow the same
 * notifications gameplay hears.
 */
#include "game/Systems/Input/CustomInput.h"

#include "engine/data/FieldVisitor.h"
#include "engine/data/TypeRegistry.h"
#include "game/Systems/Core/Events/SimpleEvent.h"

void CustomInput::OnEnable() {
  onBeginDrag.Add<&CustomInput::OnBeginDrag>(this);
  onEndDrag.Add<&CustomInput::OnEndDrag>(this);
  // One press takes touchCount from 0 to 1 and IsPointerDown reads true; a second press before a
  // release makes it 2 and it reads false.
  onPointerDown.Add<&CustomInput::OnPointerDown>(this);
  onPointerUp.Add<&CustomInput::OnPointerUp>(this);
  if (_sceneCreated) _sceneCreated->Subscribe<&CustomInput::OnSceneCreated>(this);
}

void CustomInput::OnDisable() {
  onBeginDrag.Remove<&CustomInput::OnBeginDrag>(this);
  onEndDrag.Remove<&CustomInput::OnEndDrag>(this);
  onPointerDown.Remove<&CustomInput::OnPointerDown>(this);
  onPointerUp.Remove<&CustomInput::OnPointerUp>(this);
  if (_sceneCreated) _sceneCreated->Unsubscribe<&CustomInput::OnSceneCreated>(this);
}

void CustomInput::VisitFields(engine::FieldVisitor& v) {
  v.Field("_sceneCreated", _sceneCreated);
  v.Field("touchCount", touchCount);
  v.Field("isDragging", isDragging);
}

ENGINE_REGISTER_TYPE(CustomInput)
