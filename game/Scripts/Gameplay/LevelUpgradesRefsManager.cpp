/*
 * Copies the current level's two upgrade pointers into shared reference objects. Bind does the
 * work, called once from OnEnable and then from the spawn event; it asks the levels manager again
 * each time and keeps no level of its own between calls.
 */
#include "game/Scripts/Gameplay/LevelUpgradesRefsManager.h"

#include "engine/data/ContentChecks.h"
#include "engine/data/FieldVisitor.h"
#include "engine/data/TypeRegistry.h"
#include "game/Scripts/Gameplay/FloatUpgradeReference.h"
#include "game/Scripts/Gameplay/FloatUpgradeSystem.h"
#include "game/Scripts/Gameplay/LevelsManager.h"
#include "game/Systems/Core/EventBus/EventManager.h"
#include "game/Systems/Core/EventBus/GameEvents.h"
#include "game/Systems/Core/Log.h"

namespace Orvane::Thudder::Scripts::Events {

void LevelUpgradesRefsManager::Bind() {
  // Null stands for two cases, no manager or an empty level list, and both leave the references
  // untouched.
  const ov_thudder::Level* level = _levelsManager ? _levelsManager->CurrentLevel() : nullptr;
  if (!level) {
    Orvane::Systems::Utility::Log::Error("LevelUpgradesRefsManager '" + name() +
                                         "': no current level (_levelsManager unset or its list empty); "
                                         "the upgrade references are left as they are");
    return;
  }
  // Each reference is optional on its own. A level's null upgrade pointer is passed on as it is,
  // so the reference does not keep the previous level's system.
  if (_powerUpgradesRef) _powerUpgradesRef->setThisRef(level->powerUpgrades);
  if (_scoreMultiplierUpgradesRef) _scoreMultiplierUpgradesRef->setThisRef(level->scoreMultiplierUpgrades);
}

void LevelUpgradesRefsManager::OnEnable() {
  _subscriptions.Add<&LevelUpgradesRefsManager::OnLevelSpawned>(EventManager::Channel<LevelSpawned_Event>(), this);
  // Binding at once fills the references for the time before the next spawn event, which may come
  // well after activation.
  Bind();
}

void LevelUpgradesRefsManager::OnDisable() { _subscriptions.Clear(); }

void LevelUpgradesRefsManager::VisitFields(engine::FieldVisitor& v) {
  v.Field("_levelsManager", _levelsManager);
  v.Field("_powerUpgradesRef", _powerUpgradesRef);
  v.Field("_scoreMultiplierUpgradesRef", _scoreMultiplierUpgradesRef);
}

}  // namespace Orvane::Thudder::Scripts::Events

using Orvane::Thudder::Scripts::Events::LevelUpgradesRefsManager;

ENGINE_REGISTER_TYPE(Orvane::Thudder::Scripts::Events::LevelUpgradesRefsManager)

ENGINE_REGISTER_TYPE_CHECK(LevelUpgradesRefsManager, [](LevelUpgradesRefsManager& m, engine::ContentCheckContext& ctx) {
  // Without the manager Bind does nothing at all, while a missing reference loses only its own
  // half, so the three are reported separately.
  if (!m.levelsManager()) ctx.Fault(&m, "_levelsManager is not set: the references would never be bound");
  if (!m.powerUpgradesRef()) ctx.Fault(&m, "_powerUpgradesRef is not set");
  if (!m.scoreMultiplierUpgradesRef()) ctx.Fault(&m, "_scoreMultiplierUpgradesRef is not set");
})
