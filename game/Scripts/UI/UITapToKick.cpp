/*
 * Hides the kick prompt on a press and shows it again when a level begins. OnEnable only
 * subscribes and leaves the prompt's visibility alone, so until the first event it looks as its
 * content set it up.
 */
#include "game/Scripts/UI/UITapToKick.h"

#include "engine/data/ContentChecks.h"
#include "engine/data/FieldVisitor.h"
#include "engine/data/TypeRegistry.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "game/Systems/Core/EventBus/EventManager.h"
#include "game/Systems/Core/EventBus/GameEvents.h"
#include "game/Systems/Input/CustomInput.h"

using Orvane::Thudder::Scripts::Events::EventManager;

void UITapToKick::OnPointerDown() {
  // Icon and text are handled separately, so a prompt that has just one of them works too.
  if (engine::Image* icon = _icon.get()) icon->setEnabled(false);
  if (engine::Text* text = _promptText.get()) text->setEnabled(false);
  // Once the prompt is hidden the handler takes itself off the press event; OnLevelStarted adds it
  // again for the next level.
  if (_tamselInputSystem) _tamselInputSystem->onPointerDown.Remove<&UITapToKick::OnPointerDown>(this);
}

void UITapToKick::OnLevelStarted(const LevelBegin_Event&) {
  if (_tamselInputSystem) _tamselInputSystem->onPointerDown.Add<&UITapToKick::OnPointerDown>(this);
  if (engine::Text* text = _promptText.get()) text->setEnabled(true);
  if (engine::Image* icon = _icon.get()) icon->setEnabled(true);
}

void UITapToKick::OnEnable() {
  if (_tamselInputSystem) _subscriptions.Add<&UITapToKick::OnPointerDown>(_tamselInputSystem->onPointerDown, this);
  _subscriptions.Add<&UITapToKick::OnLevelStarted>(EventManager::Channel<LevelBegin_Event>(), this);
}

void UITapToKick::OnDisable() { _subscriptions.Clear(); }

void UITapToKick::VisitFields(engine::FieldVisitor& v) {
  v.Field("_tamselInputSystem", _tamselInputSystem);
  v.Field("_promptText", _promptText);
  v.Field("_icon", _icon);
}

ENGINE_REGISTER_TYPE(UITapToKick)

ENGINE_REGISTER_TYPE_CHECK(UITapToKick, [](UITapToKick& p, engine::ContentCheckContext& ctx) {
  // A level begin shows the prompt even without an input system, and it would then stay up through
  // the kick.
  if (!p.input()) ctx.Fault(&p, "_tamselInputSystem is not set: no press would hide the prompt");
})
