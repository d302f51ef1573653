/*
 * Evaluates the easing curves as closed formulas, and translates eases to and from their names
 * through one shared table.
 */
#include "engine/math/Ease.h"

#include <cmath>
#include <optional>
#include <string_view>

#include "engine/math/Mathf.h"

namespace engine {

namespace {
constexpr float kBack = 1.70158f;  // overshoot of the back eases (about 10 %)
}

float ApplyEase(Ease ease, float t) {
  if (!(t > 0)) return 0;  // also NaN
  if (t >= 1) return 1;
  switch (ease) {
    case Ease::Linear:
    case Ease::Curve:
      return t;
    case Ease::InBack:
      // Below zero while (kBack + 1) * t < kBack: t = 0.5 gives 0.25 * (1.35079 - 1.70158), about
      // -0.088.
      return t * t * ((kBack + 1) * t - kBack);
    case Ease::OutBack: {
      float u = t - 1;
      // InBack turned round, 1 - InBack(1 - t), so t = 0.5 gives about 1.088.
      return u * u * ((kBack + 1) * u + kBack) + 1;
    }
    case Ease::OutQuad:
      return t * (2 - t);
    case Ease::InOutSine:
      return -0.5f * (std::cos(Mathf::PI * t) - 1);
  }
  return t;
}

namespace {
struct Named {
  Ease ease;
  std::string_view name;
};
constexpr Named kNames[] = {{Ease::Linear, "Linear"},   {Ease::InBack, "InBack"},       {Ease::OutBack, "OutBack"},
                            {Ease::OutQuad, "OutQuad"}, {Ease::InOutSine, "InOutSine"}, {Ease::Curve, "Curve"}};
}  // namespace

std::optional<Ease> EaseFromName(std::string_view name) {
  // Curve is in the table so that EaseName can spell it, but looking up "Curve" returns nullopt.
  for (const Named& n : kNames)
    if (n.name == name && n.ease != Ease::Curve) return n.ease;
  return std::nullopt;
}

std::string_view EaseName(Ease ease) {
  for (const Named& n : kNames)
    if (n.ease == ease) return n.name;
  return "Linear";
}

}  // namespace engine
