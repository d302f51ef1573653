// Content checks of the upgrade tables: what loads without a fault but leaves an upgrade that
// cannot be bought or that shows a level outside its table.
#include <string>

#include "engine/data/ContentChecks.h"
#include "game/Scripts/Gameplay/FloatUpgradeSystem.h"

ENGINE_REGISTER_TYPE_CHECK(FloatUpgradeSystem, [](FloatUpgradeSystem& u, engine::ContentCheckContext& ctx) {
  const auto& levels = u.upgradeValues();
  if (levels.empty()) {
    ctx.Fault(&u, "_upgradeValues is empty: an upgrade needs at least its starting level");
  } else if (u.CurrentLevelIndex() < 0 || u.CurrentLevelIndex() >= u.LevelCount()) {
    ctx.Fault(&u, "_currentLevel " + std::to_string(u.CurrentLevelIndex()) + " is outside the table of " +
                      std::to_string(u.LevelCount()) + " levels");
  }
  for (size_t i = 0; i < levels.size(); ++i)
    if (levels[i].price < 0)
      ctx.Fault(
          &u, "_upgradeValues[" + std::to_string(i) + "].price is negative (" + std::to_string(levels[i].price) + ")");
  if (!u.currencyVariable() && levels.size() > 1) ctx.Fault(&u, "_currencyVariable is not set: no level can be bought");
})
