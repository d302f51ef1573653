/*
 * Gates one light haptic impact behind an optional switch, whose value is read at each call.
 */
#include "game/Scripts/Gameplay/HapticTap.h"

#include "engine/haptics/Haptics.h"
#include "game/Systems/Core/ReactiveVariables/BoolVariable.h"

void HapticTap(const Orvane::Systems::Core::ReactiveVariables::BoolVariable* vibrationOn) {
  if (!vibrationOn || vibrationOn->Value()) engine::Haptics::Current().LightImpact(true);
}
