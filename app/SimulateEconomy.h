#pragma once
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "app/SimulateSummary.h"

namespace thudder {

class SimulateGame;

// A new game played level after level by the headless pilot with its purchase policy (after
// each level it buys the cheapest upgrade it can pay for, while it can).
struct EconomyRun {
  bool ok = false;
  std::string failure;
  std::vector<int32_t> level;       // the level played, counting from 1, per play
  std::vector<int32_t> currency;    // after the play's score was added, before shopping
  std::vector<int32_t> power;       // kick-power upgrade level (from 0) after the play's shopping
  std::vector<int32_t> multiplier;  // score-multiplier upgrade level (from 0) after it

  bool operator==(const EconomyRun&) const = default;
};

// Plays `plays` levels in `game`, which must be freshly loaded; the pilot aims at `zone`, or
// taps at a moment drawn from the seed when it is empty.
EconomyRun PlayEconomy(SimulateGame& game, uint64_t seed, const std::string& zone, int plays);
std::string EncodeEconomy(const EconomyRun& run);
bool DecodeEconomy(std::string_view text, EconomyRun& out);

// The runs taken together.
struct EconomySummary {
  // Levels finished before the pilot owned an upgrade level: the median over the runs (-1
  // when the median run never got there) and how many runs got there.
  struct Reach {
    int32_t upgrade = 0;
    int32_t medianPlays = -1;
    size_t runs = 0;
  };
  size_t runs = 0;  // runs that ended with a result
  size_t failed = 0;
  std::string firstFailure;
  int plays = 0;
  std::vector<Spread> currency;  // per play
  std::vector<int32_t> level;    // median level played, per play
  std::vector<Reach> power, multiplier;
};
// `topPower` and `topMultiplier` are the highest upgrade levels to report on.
EconomySummary SummarizeEconomy(const std::vector<EconomyRun>& runs, int plays, int32_t topPower,
                                int32_t topMultiplier);

}  // namespace thudder
