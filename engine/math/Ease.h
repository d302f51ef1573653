#pragma once
#include <cstdint>
#include <optional>
#include <string_view>

namespace engine {

// Easing curves of the tweens: they map the elapsed fraction t in [0, 1] of a tween to the
// fraction of the way from its start value to its end value. Every ease maps 0 to 0 and
// 1 to 1; the back eases overshoot (in-back dips below 0 first, out-back passes 1 and comes
// back). Curve reads an authored AnimationCurve instead (TweenHandle::SetEase(curve)).
enum class Ease : uint8_t { Linear, InBack, OutBack, OutQuad, InOutSine, Curve };

// The eased fraction for `t` (clamped to [0, 1]). Curve reads as Linear here.
float ApplyEase(Ease ease, float t);

// Names as content spells them: "Linear", "InBack", "OutBack", "OutQuad", "InOutSine".
std::optional<Ease> EaseFromName(std::string_view name);
std::string_view EaseName(Ease ease);

}  // namespace engine
