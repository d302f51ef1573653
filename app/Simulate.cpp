/*
 * Runs the simulate command: it parses the arguments, loads the content and then either replays
 * one flight or plays a whole plan of them. For a plan, the levels' zones and upgrade tables are
 * read first, the choices are checked against them, and rows of flights are laid out with one seed
 * per flight. PlayAll hands these flights and the economy runs to a pool of workers, whose results
 * come back as text and are stored by job index. Report then prints the results and turns failures
 * or a stop into the exit status. SimulateResults carries the data from planning to reporting.
 */
#include "app/Simulate.h"

#include <fmt/format.h>
#include <sys/resource.h>
#include <unistd.h>
#include <algorithm>
#include <chrono>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <memory>
#include <nlohmann/json.hpp>
#include <optional>
#include <thread>

#include "app/Modes.h"
#include "app/NamedValues.h"
#include "app/Options.h"
#include "app/SimulateClip.h"
#include "app/SimulateEconomy.h"
#include "app/SimulateFlight.h"
#include "app/SimulateGame.h"
#include "app/SimulateMarkdown.h"
#include "app/SimulateOptions.h"
#include "app/SimulatePool.h"
#include "app/SimulateReport.h"
#include "app/SimulateWindow.h"
#include "engine/data/Validation.h"
#include "game/Scripts/Gameplay/LevelsManager.h"

namespace thudder {

namespace {

// Caps the economy runs whatever the number of flights: 200 flights a row give 10 runs, 4 flights
// give 4.
constexpr int kEconomyRunsAtMost = 10;
// The shell convention for a process ended by Ctrl+C: 128 plus signal number 2.
constexpr int kExitStopped = 130;

// Stands in for a result that no worker delivered, so that the flight's slot is still filled and
// the reason reaches the report. FailedRun does the same for an economy run.
FlightResult FailedFlight(std::string why) {
  FlightResult r;
  r.failure = std::move(why);
  return r;
}
EconomyRun FailedRun(std::string why) {
  EconomyRun r;
  r.failure = std::move(why);
  return r;
}

// What the content offers for one level: its meter zones and its upgrade tables.
struct LevelChoice {
  // Counted from 1, as the user types it; the content's level list is indexed with level - 1.
  int level = 1;
  std::vector<std::string> zones;
  int32_t powerLevels = 1;       // levels of the kick-power table (at least 1)
  int32_t multiplierLevels = 1;  // levels of the score-multiplier table
  // Used only in fault messages; empty when the level has no such table, and the message then
  // leaves the name out.
  std::string powerName, multiplierName;
};

// Prints "simulate: done / total runs, rate" in place on standard error, once a run has
// taken a second, when that is a terminal; a log or a pipe gets no progress.
class ProgressLine {
 public:
  // Both tests are needed: a caller may pass another stream while descriptor 2 is a terminal, and
  // that stream must not receive carriage returns.
  ProgressLine(std::ostream& err, size_t total)
      : _err(err), _total(total), _tty(&err == &std::cerr && ::isatty(2)), _start(std::chrono::steady_clock::now()) {}
  // The line is redrawn in place without a newline, so one is owed only if it was shown at least
  // once.
  ~ProgressLine() {
    if (_shown) _err << "\n";
  }
  void Show(size_t done) {
    if (!_tty) return;
    const double elapsed = std::chrono::duration<double>(std::chrono::steady_clock::now() - _start).count();
    // Besides keeping short runs quiet, this keeps the divisor of the rate below at one second or
    // more.
    if (elapsed < 1.0) return;
    _err << fmt::format("\rthudder: simulate: {} / {} runs, {:.1f} per second", done, _total, done / elapsed)
         << std::flush;
    _shown = true;
  }

 private:
  std::ostream& _err;
  size_t _total;
  bool _tty;
  std::chrono::steady_clock::time_point _start;
  bool _shown = false;
};

// Reads each chosen level's zones (in worker processes, so the loaded game stays fresh) and
// upgrade tables. False with `error` set when a level cannot be read.
bool ReadLevels(SimulateGame& game, const std::vector<int>& levels, int jobs, std::vector<LevelChoice>& out,
                std::string& error) {
  // One entry per requested level, in the same order, so that index i means the same level in
  // `levels`, `out` and `faults`.
  out.assign(levels.size(), {});
  for (size_t i = 0; i < levels.size(); ++i) {
    LevelChoice& c = out[i];
    c.level = levels[i];
    // The caller must have checked the level against the list's length; nothing here does.
    const ov_thudder::Level& entry = game.levels()->levels()[static_cast<size_t>(c.level - 1)];
    // A level without a table keeps the default of one level and an empty name, so upgrade index 0
    // is still accepted for it.
    if (entry.powerUpgrades)
      c.powerLevels = std::max(1, entry.powerUpgrades->LevelCount()), c.powerName = entry.powerUpgrades->name();
    if (entry.scoreMultiplierUpgrades)
      c.multiplierLevels = std::max(1, entry.scoreMultiplierUpgrades->LevelCount()),
      c.multiplierName = entry.scoreMultiplierUpgrades->name();
  }
  SimulatePool pool(jobs);
  std::vector<std::string> faults(levels.size());
  const bool ran = pool.Run(
      levels.size(),
      [&](size_t i) {
        std::vector<std::string> zones;
        std::string why;
        // The answer travels as one tab-separated text: "ok" followed by the zone names, or "fail"
        // followed by the reason. Filling `out` here would not do, as a worker process changes
        // only its own memory.
        if (!LevelZones(game, levels[i], zones, why)) return "fail\t" + why;
        std::string text = "ok";
        for (const auto& z : zones) text += "\t" + z;
        return text;
      },
      [&](size_t i, const std::string& text) {
        if (text.rfind("ok", 0) != 0) {
          // The reason starts after the five characters of "fail" and its tab; a text no longer
          // than that has none, so a general one is used.
          faults[i] = text.size() > 5 ? text.substr(5) : "its zones could not be read";
          return;
        }
        // Starts after "ok" and its tab. For "ok", "A", "BC" joined by tabs (7 characters), the
        // first round takes position 3, the next takes 5 to 6, and start becomes 8, which ends the
        // loop. A bare "ok" has size 2 and yields no zones, and empty names are dropped.
        for (size_t start = 3; start <= text.size();) {
          const size_t tab = std::min(text.find('\t', start), text.size());
          if (tab > start) out[i].zones.push_back(text.substr(start, tab - start));
          start = tab + 1;
        }
      },
      [&](size_t i, const std::string& why) { faults[i] = why; });
  if (!ran) {
    // A pool that did not finish and names no error was stopped; PlayAll reads the same sign as an
    // interruption.
    error = pool.error().empty() ? "stopped" : pool.error();
    return false;
  }
  // Reports the first faulty level in list order, whichever worker came back first.
  for (size_t i = 0; i < levels.size(); ++i)
    if (!faults[i].empty()) {
      error = fmt::format("level {}: {}", levels[i], faults[i]);
      return false;
    }
  return true;
}

// The usage faults a choice of zone and upgrades can have on a level; "" when it has none.
std::string CheckChoice(const LevelChoice& c, const std::string& zone, std::optional<int32_t> power,
                        std::optional<int32_t> multiplier) {
  // Zone, power and multiplier are checked in this order and the first fault is returned. "all"
  // needs no match, so a level without zones passes with it.
  if (zone != "all" && MatchName(c.zones, zone).empty())
    return fmt::format("level {}'s power meter has no zone \"{}\" (its zones: {})", c.level, zone,
                       c.zones.empty() ? "none" : JoinNames(c.zones));
  // Upgrade levels are held from 0: with 5 levels, 0 to 4 pass and 5 is refused. An upgrade that
  // was not given is not checked.
  if (power && *power >= c.powerLevels)
    return fmt::format("--power {}: level {}'s kick-power upgrade{} has levels 1 to {}", ShownUpgradeLevel(*power),
                       c.level, c.powerName.empty() ? "" : " '" + c.powerName + "'", c.powerLevels);
  if (multiplier && *multiplier >= c.multiplierLevels)
    return fmt::format("--multiplier {}: level {}'s score-multiplier upgrade{} has levels 1 to {}",
                       ShownUpgradeLevel(*multiplier), c.level,
                       c.multiplierName.empty() ? "" : " '" + c.multiplierName + "'", c.multiplierLevels);
  return "";
}

// Writes beside the target and then renames over it, so that a reader finds either the old file or
// the complete new one, and a failed write leaves the old one as it was.
bool WriteFileAtomically(const std::filesystem::path& path, const std::string& text, std::string& error) {
  std::filesystem::path temp = path;
  temp += ".tmp";
  {
    // The enclosing block closes the stream before the rename, which some platforms refuse for an
    // open file.
    std::ofstream f(temp, std::ios::binary | std::ios::trunc);
    f << text;
    // Also catches a failed open: the stream is then already in a failed state, and flushing does
    // not clear it.
    if (!f.flush()) {
      error = "cannot write '" + temp.string() + "'";
      return false;
    }
  }
  std::error_code ec;
  std::filesystem::rename(temp, path, ec);
  if (ec) {
    std::filesystem::remove(temp, ec);
    error = "cannot write '" + path.string() + "': " + ec.message();
    return false;
  }
  return true;
}

// Takes the owner of the game by reference because a clip or an on-screen replay has to destroy
// the loaded game before making its own. Whatever needs the loaded game, such as the level count
// and the zones, is therefore read first. Returns 2 for a bad flight id or choice, and 1 when
// reading or playing fails.
int Replay(std::unique_ptr<SimulateGame>& game, const std::filesystem::path& content, const SimulateOptions& o,
           bool window, int jobs, std::ostream& out, std::ostream& err) {
  FlightSpec flight;
  std::string error;
  if (!ParseFlightId(o.replay, flight, error)) {
    err << "thudder: simulate: --replay " << error << "\n";
    return 2;
  }
  const size_t count = game->levels()->levels().size();
  if (static_cast<size_t>(flight.level) > count) {
    err << fmt::format("thudder: simulate: --replay {}: there is no level {}; the content has levels 1 to {}\n",
                       o.replay, flight.level, count);
    return 2;
  }
  std::vector<LevelChoice> choice;
  if (!ReadLevels(*game, {flight.level}, jobs, choice, error)) {
    err << "thudder: simulate: " << error << "\n";
    return 1;
  }
  // Adopts the content's spelling of the zone. An unmatched name stays as typed, so that the check
  // below can quote it.
  if (std::string zone = MatchName(choice[0].zones, flight.zone); !zone.empty()) flight.zone = zone;
  if (std::string fault = CheckChoice(choice[0], flight.zone, flight.power, flight.multiplier); !fault.empty()) {
    err << "thudder: simulate: --replay " << o.replay << ": " << fault << "\n";
    return 2;
  }

  std::vector<FlightHit> hits;
  FlightResult r;
  bool played = false;
  ClipStats clip;
  // A clip wins over the window: with --clip the replay is not shown on screen.
  if (!o.clipFile.empty()) {
    game.reset();  // the game is process-wide: the clip's is the only one while it plays
                   // Background work: a game on screen meanwhile ("Save clip") keeps its frames' time.
#ifndef __EMSCRIPTEN__
    ::setpriority(PRIO_PROCESS, 0, 10);
#endif
    // Differs from any real percentage, so that 0% is printed too.
    int shown = -1;
    auto progress = [&](double share) {
      // Cutting to whole twentieths limits the output to one line per step: a share of 0.37 gives
      // 7.4, cut to 7, shown as 35%.
      const int percent = static_cast<int>(share * 20) * 5;  // in steps of 5 %
      if (percent == shown) return;
      shown = percent;
      err << fmt::format("thudder: simulate: clip {}%\n", percent) << std::flush;
    };
    if (!PlayFlightIntoClip(content, flight, o.clipFile, r, hits, clip, error, progress)) {
      err << "thudder: simulate: --clip " << error << "\n";
      return 1;
    }
    played = true;
  } else if (window) {
    // The game is process-wide: the one on screen is the only one while it plays.
    game.reset();
    played = PlayFlightOnScreen(content, flight, r, hits, error);
    if (!played) {
      err << "thudder: simulate: cannot show the replay (" << error << "); replaying headless\n";
      // The first game was destroyed for the window, so the headless fallback has to load the
      // content again.
      game = std::make_unique<SimulateGame>();
      if (!game->Load(content, error)) {
        err << "thudder: simulate: " << error << "\n";
        return 1;
      }
    }
  }
  // Reached with `played` false for a headless replay or after the window failed; the other ways
  // have already filled `r` and `hits`.
  if (!played) r = PlayFlight(*game, flight, &hits);
  if (o.json) {
    nlohmann::json doc = {{"flight", FlightId(flight)}, {"ok", r.ok}};
    if (!r.ok) {
      doc["failure"] = r.failure;
    } else {
      nlohmann::json list = nlohmann::json::array();
      for (const FlightHit& h : hits) list.push_back({{"time", h.time}, {"obstacle", h.obstacle}});
      // The figures are added only for a flight that was played; a failed one has just its id,
      // `ok` and the reason. The trajectory is a string of hexadecimal digits, the form the text
      // output prints, so the two can be compared directly.
      doc.update({{"zone", r.zone},
                  {"kickMultiplier", r.kickMultiplier},
                  {"distance", r.distance},
                  {"progression", r.progression},
                  {"score", r.score},
                  {"hits", list},
                  {"balloons", r.balloons},
                  {"advances", r.advanced()},
                  {"trajectory", fmt::format("{:016x}", r.trajectory)},
                  {"errors", r.errors}});
      if (!o.clipFile.empty()) doc["clip"] = {{"file", o.clipFile}, {"frames", clip.frames}, {"seconds", clip.seconds}};
    }
    out << doc.dump(2) << "\n";
  } else {
    out << fmt::format("flight {}: level {}, zone {}, seed {}, kick power {}, score multiplier {}\n", FlightId(flight),
                       flight.level, flight.zone, flight.seed, ShownUpgradeLevel(flight.power),
                       ShownUpgradeLevel(flight.multiplier));
    if (!r.ok) {
      out << "  not played: " << r.failure << "\n";
    } else {
      out << fmt::format("  kick in zone {} x{:g}\n", r.zone.empty() ? "-" : r.zone, r.kickMultiplier);
      for (const FlightHit& h : hits)
        out << fmt::format("  hit {:6.2f} s  {}\n", h.time,
                           h.obstacle.empty() ? "(an obstacle made during the flight)" : h.obstacle);
      out << fmt::format(
          "  distance {} m  progression {:.3f}  score {}  obstacle hits {}  balloons {}  {}  trajectory {:016x}\n",
          r.distance, r.progression, r.score, r.hits, r.balloons, r.advanced() ? "advances" : "does not advance",
          r.trajectory);
      if (r.errors) out << fmt::format("  the game logged {} error line(s)\n", r.errors);
      if (!o.clipFile.empty())
        out << fmt::format("  clip {}: {} frames, {:.1f} s{}\n", o.clipFile, clip.frames, clip.seconds,
                           clip.peak > 0 ? "" : ", silent");
    }
  }
  // A flight that could not be played still prints its output, and shows up in the status as 1.
  return r.ok ? 0 : 1;
}

// The content to play: --content, else the caller's default, else the game's own; empty
// when there is none.
std::filesystem::path ContentDirectory(const SimulateOptions& o, const std::string& defaultContent) {
  std::filesystem::path content = !o.contentDir.empty() ? o.contentDir : defaultContent;
  // The search runs only when neither the option nor the caller names a directory; if it finds
  // nothing the path stays empty, which Simulate treats as a usage error.
  if (content.empty()) {
    if (auto found = engine::FindOwnContentDirectory()) content = *found;
  }
  return content;
}

// Loads the content and checks that it has the level asked for: 0 when the game is ready to
// play, else the exit status, the reason written to `err`.
int LoadGame(SimulateGame& game, const std::filesystem::path& content, const SimulateOptions& o, std::ostream& err) {
  std::string error;
  if (!game.Load(content, error)) {
    err << "thudder: simulate: " << error << "\n";
    return 2;
  }
  // Content faults are passed on but do not stop the run; only a failed load or a missing level
  // list does.
  for (const std::string& fault : game.contentErrors()) err << "thudder: simulate: content fault: " << fault << "\n";
  if (!game.levels() || game.levels()->levels().empty()) {
    err << "thudder: simulate: the content in '" << content.string() << "' has no level list (LevelsManager) to play\n";
    return 1;
  }
  const int levelCount = static_cast<int>(game.levels()->levels().size());
  // The upper bound can be checked only now, since the count comes from the loaded content.
  // ReadLevels relies on it when indexing the list.
  if (o.level && *o.level > levelCount) {
    err << fmt::format("thudder: simulate: --level {}: there is no such level; the content has levels 1 to {}\n",
                       *o.level, levelCount);
    return 2;
  }
  return 0;
}

// What the content offers for the levels asked for, checked against the zone and upgrade
// levels asked for: 0 when every level can be played so, else the exit status, the reason
// written to `err`.
int ChooseLevels(SimulateGame& game, const SimulateOptions& o, int jobs, std::vector<LevelChoice>& choices,
                 std::ostream& err) {
  const int levelCount = static_cast<int>(game.levels()->levels().size());
  std::vector<int> levels;
  // Without --level this collects every level; with it, just the one.
  for (int l = 1; l <= levelCount; ++l)
    if (!o.level || *o.level == l) levels.push_back(l);
  std::string error;
  if (!ReadLevels(game, levels, jobs, choices, error)) {
    err << "thudder: simulate: " << error << "\n";
    return 1;
  }
  // One level that lacks the zone or upgrade refuses the whole command, before any flight is
  // played.
  for (const LevelChoice& c : choices)
    if (std::string fault = CheckChoice(c, o.zone, o.power, o.multiplier); !fault.empty()) {
      err << "thudder: simulate: "
          << (o.zone != "all" && fault.find("zone") != std::string::npos ? "--zone " + o.zone + ": " : "") << fault
          << "\n";
      return 2;
    }
  return 0;
}

// The rows: per level, zone and upgrade level u; an upgrade not pinned is at u (or its top).
// `topPower` and `topMultiplier` become the highest upgrade levels the content offers.
void PlanRows(const std::vector<LevelChoice>& choices, const SimulateOptions& o, SimulateResults& results,
              int32_t& topPower, int32_t& topMultiplier) {
  topPower = 0;
  topMultiplier = 0;
  for (const LevelChoice& c : choices) {
    // The tops are taken over all chosen levels and ignore pinned upgrades; the economy summary
    // uses them.
    topPower = std::max(topPower, c.powerLevels - 1);
    topMultiplier = std::max(topMultiplier, c.multiplierLevels - 1);
    // The last value of u. With 5 power and 3 multiplier levels, neither pinned, it is max(4, 2) =
    // 4, so five rows follow with power 0, 1, 2, 3, 4 and multiplier 0, 1, 2, 2, 2. Pinning power
    // leaves 2, so three rows; pinning both leaves 0, so one row.
    const int32_t rows = std::max(o.power ? 0 : c.powerLevels - 1, o.multiplier ? 0 : c.multiplierLevels - 1);
    for (const std::string& zone : c.zones) {
      if (o.zone != "all" && !EqualsIgnoringCase(zone, o.zone)) continue;
      for (int32_t u = 0; u <= rows; ++u) {
        SimulateRow row;
        row.level = c.level;
        row.zone = zone;
        row.power = o.power.value_or(std::min(u, c.powerLevels - 1));
        row.multiplier = o.multiplier.value_or(std::min(u, c.multiplierLevels - 1));
        // Each row starts again from the same seed, so rows differ in level, zone and upgrades but
        // not in seeds: seed 7 with 3 flights gives 7, 8 and 9 in every row.
        for (int i = 0; i < o.flights; ++i)
          row.flights.push_back({c.level, zone, o.seed + static_cast<uint64_t>(i), row.power, row.multiplier});
        // Results and marks run parallel to the flights and get their full size now, because
        // PlayAll stores them by index in whatever order they arrive.
        row.results.resize(row.flights.size());
        row.gathered.assign(row.flights.size(), false);
        results.rows.push_back(std::move(row));
      }
    }
  }
}

// Plays every planned flight and the economy runs on one pool (one progress line, one
// Ctrl+C), storing each result in its row; the economy runs that came back go to
// `economyDone`. True when everything was gathered.
bool PlayAll(SimulateGame& game, const SimulateOptions& o, int jobs, SimulateResults& results,
             std::vector<EconomyRun>& economyDone, std::optional<ProgressLine>& progress, std::ostream& err) {
  struct Slot {
    size_t row, flight;
  };
  // Flattens rows and flights into one job index. Indices below slots.size() are flights and the
  // rest are economy runs: two rows of three flights take 0 to 5, and the first economy run is 6.
  std::vector<Slot> slots;
  for (size_t r = 0; r < results.rows.size(); ++r)
    for (size_t f = 0; f < results.rows[r].flights.size(); ++f) slots.push_back({r, f});
  const int economyRuns = o.economyPlays > 0 ? std::min(o.flights, kEconomyRunsAtMost) : 0;
  // The Markdown report fixes its own choice of zones for the economy, whatever --zone says.
  const std::string economyZone = o.markdown ? kMiddleZones : o.zone == "all" ? "" : o.zone;
  std::vector<EconomyRun> economy(static_cast<size_t>(economyRuns));
  // Tells runs that came back from those still at their defaults after a stop.
  std::vector<bool> economyGathered(economy.size(), false);
  results.planned = slots.size() + economy.size();

  progress.emplace(err, results.planned);
  SimulatePool pool(jobs);
  auto store = [&](size_t i, const FlightResult& r) {
    SimulateRow& row = results.rows[slots[i].row];
    row.results[slots[i].flight] = r;
    row.gathered[slots[i].flight] = true;
  };
  auto storeEconomy = [&](size_t e, const EconomyRun& run) {
    economy[e] = run;
    economyGathered[e] = true;
  };
  const bool complete = pool.Run(
      results.planned,
      [&](size_t i) {
        if (i < slots.size())
          return EncodeResult(PlayFlight(game, results.rows[slots[i].row].flights[slots[i].flight]));
        // Economy seeds also count up from the base seed: with 6 flight slots and seed 7, job 8 is
        // run 2 and plays with seed 9.
        const uint64_t seed = o.seed + static_cast<uint64_t>(i - slots.size());
        return EncodeEconomy(PlayEconomy(game, seed, economyZone, o.economyPlays));
      },
      [&](size_t i, const std::string& text) {
        ++results.gathered;
        if (i < slots.size()) {
          FlightResult r;
          // An unreadable answer becomes a failed flight instead of a gap, so it is reported and
          // affects the exit status.
          if (!DecodeResult(text, r)) r = FailedFlight("the worker's result could not be read");
          store(i, r);
        } else {
          EconomyRun run;
          if (!DecodeEconomy(text, run)) run = FailedRun("the worker's result could not be read");
          storeEconomy(i - slots.size(), run);
        }
      },
      [&](size_t i, const std::string& why) {
        // A job that failed in the pool counts as gathered too; without this the count would fall
        // short of the plan although nothing is outstanding.
        ++results.gathered;
        if (i < slots.size())
          store(i, FailedFlight(why));
        else
          storeEconomy(i - slots.size(), FailedRun(why));
      },
      [&](size_t done) { progress->Show(done); });
  // An unfinished pool has two meanings: with an error it broke down, without one it was stopped.
  // Only the second sets `interrupted` and so leads to exit status 130.
  if (!complete && !pool.error().empty()) err << "thudder: simulate: " << pool.error() << "\n";
  results.interrupted = !complete && pool.error().empty();

  // Passes on only the runs that came back, so that a stop does not put default values into the
  // summary.
  for (size_t e = 0; e < economy.size(); ++e)
    if (economyGathered[e]) economyDone.push_back(economy[e]);
  results.hasEconomy = economyRuns > 0;
  return complete;
}

// Writes the results in the form asked for (and the chart to --svg); the exit status.
int Report(const SimulateResults& results, const std::vector<EconomyRun>& economy, const SimulateOptions& o,
           bool complete, std::ostream& out, std::ostream& err) {
  // Markdown takes precedence over JSON when both are asked for.
  if (o.markdown)
    out << BalanceMarkdown(results, economy);
  else if (o.json)
    out << ResultsJson(results);
  else
    PrintTable(results, out);
  // Sends the results out before any fault is written to `err`, which keeps the order when both go
  // to the same terminal.
  out.flush();

  int status = 0;
  std::string error;
  // A chart that cannot be written sets the status but does not end the report; failed flights are
  // still announced.
  if (!o.svgFile.empty() && !WriteFileAtomically(o.svgFile, DistanceChart(results), error)) {
    err << "thudder: simulate: --svg " << error << "\n";
    status = 1;
  }
  bool failures = results.hasEconomy && results.economy.failed > 0;
  // Slots not gathered are skipped, since after a stop they hold a default result and not a flight
  // that failed.
  for (const SimulateRow& row : results.rows)
    for (size_t i = 0; i < row.results.size(); ++i) failures = failures || (row.gathered[i] && !row.results[i].ok);
  if (failures) {
    err << "thudder: simulate: some flights could not be played; the table names the first of each row\n";
    status = 1;
  }
  // A stop outranks everything else, then an unfinished pool, then the status collected above.
  if (results.interrupted) return kExitStopped;
  if (!complete) return 1;
  return status;
}

}  // namespace

int Simulate(const std::vector<std::string>& args, std::ostream& out, std::ostream& err,
             const std::string& defaultContent, bool window) {
  SimulateOptions o;
  std::string error;
  if (!ParseSimulateOptions(args, o, error)) {
    err << "thudder: simulate: " << error << "\nthudder: simulate: (thudder simulate --help lists the options)\n";
    return 2;
  }
  if (o.help) {
    out << SimulateUsage();
    return 0;
  }
  const std::filesystem::path content = ContentDirectory(o, defaultContent);
  if (content.empty()) {
    err << "thudder: simulate: no content directory found; give one with --content DIR\n";
    return 2;
  }
  // hardware_concurrency may return 0 when the number is unknown; at least one job is then used.
  const int jobs = o.jobs > 0 ? o.jobs : static_cast<int>(std::max(1u, std::thread::hardware_concurrency()));

  auto owned = std::make_unique<SimulateGame>();
  if (int status = LoadGame(*owned, content, o, err)) return status;
  // Replay may destroy and replace the game, so it gets the owning pointer; --headless overrides
  // the caller's wish for a window.
  if (!o.replay.empty()) return Replay(owned, content, o, window && !o.headless, jobs, out, err);

  std::vector<LevelChoice> choices;
  if (int status = ChooseLevels(*owned, o, jobs, choices, err)) return status;

  SimulateResults results;
  results.content = content.string();
  results.flightsPerRow = o.flights;
  results.seed = o.seed;
  int32_t topPower = 0, topMultiplier = 0;
  PlanRows(choices, o, results, topPower, topMultiplier);

  // The progress line ends after everything else is written.
  std::optional<ProgressLine> progress;
  std::vector<EconomyRun> economy;
  const bool complete = PlayAll(*owned, o, jobs, results, economy, progress, err);
  // Has to come before Report, which reads the summary's failure count.
  if (results.hasEconomy) results.economy = SummarizeEconomy(economy, o.economyPlays, topPower, topMultiplier);
  return Report(results, economy, o, complete, out, err);
}

// Passing std::cerr itself is what allows the progress line; the directory from the program's
// options is only a default, and --content among the arguments overrides it.
int RunSimulate(const Options& opts) {
  return Simulate(opts.simulateArguments, std::cout, std::cerr, opts.contentDir, !opts.headless);
}

}  // namespace thudder
