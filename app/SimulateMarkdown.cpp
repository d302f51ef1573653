/*
 * Writes the balance report as Markdown from two sources: simulated flights, grouped by level,
 * zone and upgrade, and economy runs, which tell what a player owns on reaching a level. Arrivals
 * condenses the economy runs per level, and its median kick power selects the flight rows that
 * count for the campaign table. While the tables are written, cases that break a balance rule are
 * collected, and the checks at the end list them.
 */
#include "app/SimulateMarkdown.h"

#include <fmt/format.h>
#include <algorithm>
#include <map>
#include <set>

#include "app/SimulateFlight.h"
#include "app/SimulateSummary.h"

namespace thudder {

namespace {

// What the economy runs show of one level.
struct Arrival {
  size_t runs = 0;       // runs that reached it
  size_t completed = 0;  // runs that also left it for the next
  double plays = 0;      // plays there, summed over the completed runs
  double power = 0;      // upgrade levels owned on arrival, summed over the runs reaching it
  double multiplier = 0;
  int32_t medianPower = 0;  // the median run's kick-power level on arrival
};

// For a run with levels {1, 1, 2} and power {0, 1, 1}, level 1 is reached with power 0 and
// completed after 2 plays. Level 2 is reached with power 1, the value after the second play, and
// is not completed, because the run stops there.
std::map<int, Arrival> Arrivals(const std::vector<EconomyRun>& economy) {
  std::map<int, std::vector<int32_t>> powers;
  std::map<int, Arrival> out;
  for (const EconomyRun& run : economy) {
    if (!run.ok) continue;
    std::set<int> seen;
    for (size_t i = 0; i < run.level.size(); ++i) {
      const int level = run.level[i];
      // Just the first visit to a level counts as an arrival; replays of it are covered by the
      // scan below.
      if (!seen.insert(level).second) continue;
      Arrival& a = out[level];
      ++a.runs;
      // What is owned on arrival is what the shopping after the previous play left; a new game
      // starts with nothing.
      const int32_t power = i ? run.power[i - 1] : 0;
      a.power += power;
      a.multiplier += i ? run.multiplier[i - 1] : 0;
      powers[level].push_back(power);
      size_t end = i;
      while (end < run.level.size() && run.level[end] == level) ++end;
      // A level the run ends on is left out of the mean, since nobody knows how many more plays it
      // would have taken.
      if (end < run.level.size()) {
        ++a.completed;
        a.plays += static_cast<double>(end - i);
      }
    }
  }
  for (auto& [level, list] : powers) {
    std::sort(list.begin(), list.end());
    // Nearest rank picks a value that occurs in the list, not an average of two, so it can be
    // matched against the power of a flight row.
    out[level].medianPower = list[NearestRank(list.size(), 0.5)];
  }
  return out;
}

std::string Percent(double share) { return fmt::format("{:.0f} %", share * 100); }

}  // namespace

std::string BalanceMarkdown(const SimulateResults& results, const std::vector<EconomyRun>& economy) {
  std::map<int, std::vector<const SimulateRow*>> byLevel;
  // The rows are held by pointer into `results`, which must stay unchanged until the report is
  // written.
  for (const SimulateRow& row : results.rows) byLevel[row.level].push_back(&row);
  const std::map<int, Arrival> arrivals = Arrivals(economy);
  size_t runs = 0;
  // Failed runs are left out here as in Arrivals, so "reached by" never shows more runs than the
  // total.
  for (const EconomyRun& run : economy) runs += run.ok ? 1 : 0;

  std::string md = "# Balance\n\n";
  md += fmt::format(
      "Measured by `scripts/balance` (`thudder simulate --markdown`) on the shipped content; rewrite it with "
      "that script after a change of levels, upgrades or physics. {} flights per zone and kick-power level "
      "(seeds {} on), each tapping at a moment drawn uniformly from the time the pointer spends in its zone. "
      "The economy: {} new games of {} levels each, the pilot aiming at the middle zones ({}) and buying the "
      "cheapest upgrade it can pay for after every level.\n\n",
      results.flightsPerRow, results.seed, runs, results.economy.plays, kMiddleZones);

  // The campaign at a glance.
  md += "## The campaign\n\n";
  md +=
      "| level | reached by | kick power on arrival | score bonus on arrival | plays there (mean) | middle zones "
      "advance |\n";
  md += "|---|---|---|---|---|---|\n";
  std::vector<std::string> attemptFaults, risingFaults, upgradeFaults;
  // -1 means no level has been looked at yet; it also makes the first arrival count as a step, as
  // 0 is above -0.5.
  double lastOwned = -1;
  int sinceUpgrade = 0;
  for (const auto& [level, rows] : byLevel) {
    const auto it = arrivals.find(level);
    const Arrival a = it != arrivals.end() ? it->second : Arrival{};
    double middle = 0;
    int middleRows = 0;
    // Averages the middle zones at the median arrival power. The zone names are spelled out here,
    // apart from kMiddleZones in the introduction, so a change of zones touches both.
    for (const SimulateRow* row : rows)
      if (row->power == a.medianPower && (row->zone == "LY" || row->zone == "G")) {
        middle += Summarize(*row).advanceShare;
        ++middleRows;
      }
    // Without a matching row the share is shown as 0 %.
    const double share = middleRows ? middle / middleRows : 0;
    const double plays = a.completed ? a.plays / static_cast<double>(a.completed) : 0;
    md += fmt::format("| {} | {} / {} runs | {} | {} | {} | {} |\n", level, a.runs, runs,
                      a.runs ? fmt::format("P{:.1f}", 1 + a.power / static_cast<double>(a.runs)) : "-",
                      a.runs ? fmt::format("M{:.1f}", 1 + a.multiplier / static_cast<double>(a.runs)) : "-",
                      a.completed ? fmt::format("{:.1f}", plays) : "-", Percent(share));
    if (a.completed && (plays < 1 || plays > 4)) attemptFaults.push_back(fmt::format("level {}: {:.1f}", level, plays));
    if (a.runs) {
      const double owned = (a.power + a.multiplier) / static_cast<double>(a.runs);
      // An upgrade counts when the mean number owned has grown by more than half a level since the
      // last one counted. With 0, 0.4 and 1.1 on three levels, the second is one level without an
      // upgrade and the third is a step, measured from 0. Two levels in a row without a step are a
      // fault.
      sinceUpgrade = owned > lastOwned + 0.5 ? 0 : sinceUpgrade + 1;
      if (lastOwned >= 0 && sinceUpgrade >= 2) upgradeFaults.push_back(fmt::format("level {}", level));
      // Moves on at a step alone, so slow growth adds up over several levels until it passes the
      // half.
      if (sinceUpgrade == 0) lastOwned = owned;
    }
  }
  md +=
      "\nKick power and score bonus are the mean upgrade levels owned on arriving counted from 1 as the upgrade cards "
      "show them (P1 and M1: none bought); "
      "plays there count the runs that went on to the next level.\n\n";

  // Per level: zones across, kick-power levels down.
  md +=
      "## Per level\n\nEach cell: the share of flights that advance, and the median distance in metres. "
      "The row marked ◀ is the kick power the median economy run owns on arriving. The score bonus "
      "steps with the kick power in these rows; it changes the score, not the flight.\n";
  for (const auto& [level, rows] : byLevel) {
    std::vector<std::string> zones;
    std::vector<int32_t> powers;
    for (const SimulateRow* row : rows) {
      if (std::find(zones.begin(), zones.end(), row->zone) == zones.end()) zones.push_back(row->zone);
      if (std::find(powers.begin(), powers.end(), row->power) == powers.end()) powers.push_back(row->power);
    }
    // The check for falling distances compares each row with the one above, so the powers must
    // rise; the zones keep the order in which they appear.
    std::sort(powers.begin(), powers.end());
    const auto it = arrivals.find(level);
    // -1 matches no power, so a level that no economy run reached has no marked row.
    const int32_t marked = it != arrivals.end() ? it->second.medianPower : -1;
    md += fmt::format("\n### Level {}\n\n| kick power |", level);
    for (const auto& z : zones) md += " " + z + " |";
    md += "\n|---|";
    for (size_t i = 0; i < zones.size(); ++i) md += "---|";
    md += "\n";
    // Starts empty for each level, so distances are compared within one level and zone.
    std::map<std::string, double> lastMedian;
    for (int32_t p : powers) {
      md += fmt::format("| P{}{} |", ShownUpgradeLevel(p), p == marked ? " ◀" : "");
      for (const auto& z : zones) {
        const auto row =
            std::find_if(rows.begin(), rows.end(), [&](const SimulateRow* r) { return r->zone == z && r->power == p; });
        if (row == rows.end()) {
          // A missing cell leaves the last median in place, so the next row is compared with the
          // last one that had flights.
          md += " - |";
          continue;
        }
        const RowSummary s = Summarize(**row);
        md += fmt::format(" {} · {:.0f} m |", Percent(s.advanceShare), s.distance.median);
        // Equal medians pass. With 120 m, 110 m and 115 m for P1 to P3, P2 alone is listed, since
        // P3 is compared with 110.
        if (lastMedian.count(z) && s.distance.median < lastMedian[z])
          risingFaults.push_back(fmt::format("level {} {} P{}", level, z, ShownUpgradeLevel(p)));
        lastMedian[z] = s.distance.median;
      }
      md += "\n";
    }
  }

  // The checks.
  auto verdict = [](const std::vector<std::string>& faults) {
    if (faults.empty()) return std::string("holds");
    std::string s = fmt::format("does not hold in {} case(s): ", faults.size());
    for (size_t i = 0; i < faults.size(); ++i) s += (i ? ", " : "") + faults[i];
    return s;
  };
  md += "\n## Checks\n\n";
  md += "- The median distance does not fall as the kick power rises (per level and zone): " + verdict(risingFaults) +
        ".\n";
  md +=
      "- A player aiming at the middle zones clears each level in 1 to 4 plays on average: " + verdict(attemptFaults) +
      ".\n";
  md += "- The economy buys an upgrade every one or two levels: " + verdict(upgradeFaults) + ".\n";
  // Asked with count first, because byLevel[1] would add an empty level 1 to the map if there were
  // none.
  if (byLevel.count(1)) {
    // -1 stands for a row not found; the sentence is written when both zones have one, so a
    // missing row is not reported as 0 %.
    double g = -1, dr = -1;
    for (const SimulateRow* row : byLevel[1])
      if (row->power == 0 && row->multiplier == 0) {
        if (row->zone == "G") g = Summarize(*row).advanceShare;
        if (row->zone == "DR") dr = Summarize(*row).advanceShare;
      }
    if (g >= 0 && dr >= 0)
      md += fmt::format("- Zone G clears level 1 without upgrades in {} of flights, zone DR in {}.\n", Percent(g),
                        Percent(dr));
  }
  return md;
}

}  // namespace thudder
