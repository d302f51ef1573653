/*
 * Plays a new game through several levels, carries the outcome as one line of text, and condenses
 * many such runs into medians. PlayEconomy fills vectors that run in parallel, one entry per play,
 * and marks the run ok at the very end. EncodeEconomy and DecodeEconomy are a pair: the field
 * order and the closing "end" must change in both together. SummarizeEconomy indexes the vectors
 * side by side, so it relies on the equal lengths that PlayEconomy produces and DecodeEconomy
 * checks.
 */
#include "app/SimulateEconomy.h"

#include <fmt/format.h>
#include <algorithm>
#include <charconv>
#include <limits>

#include "app/Pilot.h"
#include "app/SimulateFlight.h"
#include "app/SimulateGame.h"
#include "engine/core/Random.h"

namespace thudder {

namespace {

// A stuck game is caught by the pilot; this is the last guard per play.
constexpr int64_t kMaxFramesPerPlay = int64_t{60} * 60 * 10;

std::string Join(const std::vector<int32_t>& values) {
  std::string s;
  for (size_t i = 0; i < values.size(); ++i) {
    if (i) s += ',';
    s += std::to_string(values[i]);
  }
  return s;
}

// Reads what Join writes: "1,12" gives {1, 12}, and an empty text gives an empty list. On false,
// `out` keeps the numbers read before the bad one.
bool ParseList(std::string_view text, std::vector<int32_t>& out) {
  out.clear();
  while (!text.empty()) {
    // The last number has no comma after it, so the end of the text stands in for one.
    const size_t comma = std::min(text.find(','), text.size());
    int32_t v = 0;
    // NOLINTNEXTLINE(bugprone-suspicious-stringview-data-usage): from_chars reads a range, not a C string
    auto [p, ec] = std::from_chars(text.data(), text.data() + comma, v);
    // The number must fill the whole piece up to the comma: "12x", ",1" and a value too large for
    // int32_t all fail.
    if (ec != std::errc() || p != text.data() + comma || comma == 0) return false;
    out.push_back(v);
    text.remove_prefix(std::min(comma + 1, text.size()));
  }
  return true;
}

}  // namespace

EconomyRun PlayEconomy(SimulateGame& game, uint64_t seed, const std::string& zone, int plays) {
  EconomyRun run;
  if (!game.Start(run.failure)) return run;
  // Seeded after the boot, so random draws made during Start do not shift the sequence the levels
  // play with.
  engine::Random::InitState(seed);
  // One play more than reported: its report shows what the shopping after the last one bought.
  Pilot pilot({seed, zone, plays + 1});
  const auto wanted = static_cast<size_t>(plays) + 1;
  for (int64_t frame = 0;
       frame < kMaxFramesPerPlay * static_cast<int64_t>(wanted) && pilot.reports().size() < wanted && !pilot.failed();
       ++frame) {
    // The pilot may shorten the frame in which it taps, so it is asked first and the same step
    // goes to the runtime and back to the pilot.
    const double step = pilot.FrameStep(kSimulateFrameStep);
    game.runtime().Frame(step);
    pilot.Step(game.runtime(), step);
  }
  // A run that falls short is a failure as a whole; the plays it did finish are not handed out.
  if (pilot.reports().size() < wanted) {
    run.failure = pilot.failed() ? pilot.failure() : fmt::format("the game did not finish {} levels", wanted);
    return run;
  }
  const auto& reports = pilot.reports();
  // The upgrades come from the following report, hence one pass fewer than reports. With plays = 2
  // there are three reports: power[0] is read from reports[1], and a powerLevel of 2 there is
  // stored as 1, since reports count from 1 and EconomyRun from 0.
  for (size_t i = 0; i + 1 < wanted; ++i) {
    run.level.push_back(reports[i].level);
    run.currency.push_back(reports[i].currency);
    run.power.push_back(reports[i + 1].powerLevel - 1);
    run.multiplier.push_back(reports[i + 1].multiplierLevel - 1);
  }
  run.ok = true;
  return run;
}

std::string EncodeEconomy(const EconomyRun& run) {
  if (!run.ok) {
    // A tab or line break inside the message would split it into more fields than DecodeEconomy
    // accepts.
    std::string why = run.failure;
    std::replace(why.begin(), why.end(), '\n', ' ');
    std::replace(why.begin(), why.end(), '\t', ' ');
    return "fail\t" + why;
  }
  return fmt::format("ok\t{}\t{}\t{}\t{}\tend", Join(run.level), Join(run.currency), Join(run.power),
                     Join(run.multiplier));
}

// `out` is written just before a true return, so a rejected line leaves it as it was.
bool DecodeEconomy(std::string_view text, EconomyRun& out) {
  while (!text.empty() && (text.back() == '\n' || text.back() == '\r')) text.remove_suffix(1);
  std::vector<std::string_view> f;
  // Empty fields are kept: an ok run without plays encodes to four empty lists and must still
  // split into six fields.
  for (size_t start = 0;;) {
    const size_t tab = text.find('\t', start);
    f.push_back(text.substr(start, tab == std::string_view::npos ? std::string_view::npos : tab - start));
    if (tab == std::string_view::npos) break;
    start = tab + 1;
  }
  EconomyRun run;
  if (f.size() == 2 && f[0] == "fail") {
    run.failure = f[1];
    out = run;
    return true;
  }
  if (f.size() != 6 || f[0] != "ok" || f[5] != "end" || !ParseList(f[1], run.level) || !ParseList(f[2], run.currency) ||
      !ParseList(f[3], run.power) || !ParseList(f[4], run.multiplier))
    return false;
  const size_t n = run.level.size();
  // Lists of different lengths would let SummarizeEconomy read past the end, as it compares just
  // `level` with the number of plays.
  if (run.currency.size() != n || run.power.size() != n || run.multiplier.size() != n) return false;
  run.ok = true;
  out = run;
  return true;
}

EconomySummary SummarizeEconomy(const std::vector<EconomyRun>& runs, int plays, int32_t topPower,
                                int32_t topMultiplier) {
  EconomySummary s;
  s.plays = plays;
  std::vector<const EconomyRun*> good;
  for (const EconomyRun& r : runs) {
    // A run counts when it has exactly `plays` entries; the others are tallied as failed, and the
    // first of them gives the message.
    if (r.ok && r.level.size() == static_cast<size_t>(plays)) {
      good.push_back(&r);
    } else if (s.failed++ == 0) {
      s.firstFailure = r.ok ? "a run ended early" : r.failure;
    }
  }
  s.runs = good.size();
  // Without a good run there is nothing to take a median of, so the per-play and upgrade lists
  // stay empty.
  if (good.empty()) return s;
  for (int i = 0; i < plays; ++i) {
    std::vector<double> currency, level;
    for (const EconomyRun* r : good) {
      currency.push_back(r->currency[static_cast<size_t>(i)]);
      level.push_back(r->level[static_cast<size_t>(i)]);
    }
    s.currency.push_back(SpreadOf(currency));
    s.level.push_back(static_cast<int32_t>(SpreadOf(level).median));
  }
  // `owned` picks the list to search, power or multiplier, so that both upgrades share one
  // calculation.
  auto reach = [&](int32_t top, std::vector<int32_t> EconomyRun::*owned) {
    std::vector<EconomySummary::Reach> out;
    for (int32_t k = 1; k <= top; ++k) {
      // Sorts behind every real count, so runs that never got there still weigh on the median.
      // When the median itself is kNever, medianPlays is -1 although `runs` may be above 0.
      constexpr int32_t kNever = std::numeric_limits<int32_t>::max();
      std::vector<int32_t> after;
      EconomySummary::Reach r;
      r.upgrade = k;
      for (const EconomyRun* run : good) {
        const auto& levels = run->*owned;
        // At least k, not exactly k, because one shopping can buy several levels: with {0, 0, 2}
        // both upgrade 1 and upgrade 2 are reached after 3 plays.
        auto it = std::find_if(levels.begin(), levels.end(), [&](int32_t v) { return v >= k; });
        after.push_back(it == levels.end() ? kNever : static_cast<int32_t>(it - levels.begin()) + 1);
        if (it != levels.end()) ++r.runs;
      }
      std::sort(after.begin(), after.end());
      const int32_t median = after[NearestRank(after.size(), 0.5)];
      r.medianPlays = median == kNever ? -1 : median;
      out.push_back(r);
    }
    return out;
  };
  s.power = reach(topPower, &EconomyRun::power);
  s.multiplier = reach(topMultiplier, &EconomyRun::multiplier);
  return s;
}

}  // namespace thudder
