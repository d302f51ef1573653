/*
 * Fixes the upgrade reference template to float and adds nothing.
 */
#pragma once
#include "game/Scripts/Gameplay/UpgradeSystemReference.h"

namespace Orvane::Thudder::Scripts::Events {

class FloatUpgradeReference : public UpgradeSystemReference<float> {};

}  // namespace Orvane::Thudder::Scripts::Events
