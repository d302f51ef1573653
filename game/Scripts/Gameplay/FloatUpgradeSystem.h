#pragma once
#include "game/Scripts/Gameplay/UpgradeSystem.h"

// The game's upgrades (kick power, score multiplier): levels of float multipliers.
class FloatUpgradeSystem : public UpgradeSystem<float> {};
