#pragma once

namespace Orvane::Systems::Core::ReactiveVariables {
class BoolVariable;
}

// The light haptic tap of a kick or a hit (with the vibration fallback and controller rumble),
// unless the player's vibration switch `vibrationOn` reads false. A null switch counts as on.
void HapticTap(const Orvane::Systems::Core::ReactiveVariables::BoolVariable* vibrationOn);
