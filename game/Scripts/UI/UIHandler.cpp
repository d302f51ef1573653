/*
 * Maps the level cycle to UI screens: Start brings up the UI system and the first screen, and from
 * then on level events pick the state to activate. The event handlers share Show and keep no
 * record of the current screen.
 */
#include "game/Scripts/UI/UIHandler.h"

#include "engine/data/ContentChecks.h"
#include "engine/data/FieldVisitor.h"
#include "engine/data/TypeRegistry.h"
#include "game/Systems/Core/EventBus/EventManager.h"
#include "game/Systems/Core/EventBus/GameEvents.h"
#include "game/Systems/UI/UIState.h"
#include "game/Systems/UI/UISystem.h"

using Orvane::Thudder::Scripts::Events::EventManager;

void UIHandler::Start() {
  // Initialisation comes before the first Show, so the initial state is activated on a UI system
  // that has been set up.
  if (_uiSystem) _uiSystem->Initialize();
  Show(_initialState);
}

void UIHandler::Show(UIState* state) {
  // A state that is not set is skipped, which leaves the UI as it was.
  if (state) state->Activate();
}

void UIHandler::OnEnable() {
  _subscriptions.Add<&UIHandler::OnLevelLoaded>(EventManager::Channel<LevelBegin_Event>(), this);
  _subscriptions.Add<&UIHandler::OnLevelEnded>(EventManager::Channel<LevelEnded_Event>(), this);
  _subscriptions.Add<&UIHandler::OnLevelDestroyed>(EventManager::Channel<LevelDestroyed_Event>(), this);
}

void UIHandler::OnDisable() { _subscriptions.Clear(); }

void UIHandler::VisitFields(engine::FieldVisitor& v) {
  v.Field("_uiSystem", _uiSystem);
  v.Field("_initialState", _initialState);
  v.Field("_gameplayState", _gameplayState);
  v.Field("_finishState", _finishState);
  v.Field("_upgradesState", _upgradesState);
}

ENGINE_REGISTER_TYPE(UIHandler)

ENGINE_REGISTER_TYPE_CHECK(UIHandler, [](UIHandler& h, engine::ContentCheckContext& ctx) {
  if (!h.uiSystem()) ctx.Fault(&h, "_uiSystem is not set: the UI would never be initialised");
  // Pairs each state with its field name so that every missing screen gets a fault of its own,
  // naming the field to fill in.
  const std::pair<const char*, UIHandler::UIState*> states[] = {{"_initialState", h.initialState()},
                                                                {"_gameplayState", h.gameplayState()},
                                                                {"_finishState", h.finishState()},
                                                                {"_upgradesState", h.upgradesState()}};
  for (auto& [field, state] : states)
    if (!state) ctx.Fault(&h, std::string(field) + " is not set: that screen would never open");
})
