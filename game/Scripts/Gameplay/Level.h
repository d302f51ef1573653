#pragma once
#include "engine/data/FieldVisitor.h"
#include "engine/data/TemplateRef.h"
#include "game/Scripts/Gameplay/FloatUpgradeSystem.h"

namespace ov_thudder {

// One entry of the level list: the level's scene objects and the two upgrades that apply
// while it is current.
struct Level {
  engine::TemplateRef obj;
  FloatUpgradeSystem* powerUpgrades = nullptr;
  FloatUpgradeSystem* scoreMultiplierUpgrades = nullptr;

  void VisitFields(engine::FieldVisitor& v) {
    v.Field("obj", obj);
    v.Field("powerUpgrades", powerUpgrades);
    v.Field("scoreMultiplierUpgrades", scoreMultiplierUpgrades);
  }
};

}  // namespace ov_thudder
