// `thudder simulate` on the repository's content and on a changed copy of it, played in
// worker processes forked from the test.
#include <gtest/gtest.h>

#include <fmt/format.h>
#include <unistd.h>
#include <chrono>
#include <cmath>
#include <csignal>
#include <filesystem>
#include <fstream>
#include <functional>
#include <map>
#include <nlohmann/json.hpp>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include "app/Simulate.h"
#include "app/SimulateFlight.h"
#include "app/SimulateGame.h"
#include "app/SimulatePool.h"
#include "app/SimulateSummary.h"
#include "engine/core/GameObject.h"
#include "game/Scripts/Gameplay/LevelsManager.h"

namespace {

// An absolute path from the build's source directory, so the tests find the content from any
// working directory.
const std::filesystem::path kContent = std::filesystem::path(THUDDER_SOURCE_DIR) / "content";

struct Outcome {
  // Neither 0 nor 2, the two statuses the tests expect.
  int status = -1;
  std::string out, err;
};

// Runs the command inside the test process with string streams in place of the console. --content
// goes in front, so a case that ends in a bare option, such as {"--level"}, still ends there;
// added at the back, it would become that option's next argument.
Outcome Simulate(std::vector<std::string> args, const std::filesystem::path& content = kContent) {
  args.insert(args.begin(), {"--content", content.string()});
  std::ostringstream out, err;
  Outcome r;
  r.status = thudder::Simulate(args, out, err);
  r.out = out.str();
  r.err = err.str();
  return r;
}

// The status check does not stop the test. It logs the command's error text first, since parse
// throws when a failed run left no JSON.
nlohmann::json Json(const Outcome& r) {
  EXPECT_EQ(r.status, 0) << r.err;
  return nlohmann::json::parse(r.out);
}

// The reference points into doc, so callers keep the document in a named variable. The first match
// over all levels wins, so with several levels in doc a zone name alone would not pick the level.
const nlohmann::json& Row(const nlohmann::json& doc, const std::string& zone) {
  for (const auto& level : doc["levels"])
    for (const auto& row : level["rows"])
      if (row["zone"] == zone) return row;
  // Static, so that the returned reference outlives the call.
  static const nlohmann::json none;
  ADD_FAILURE() << "no row for zone " << zone;
  return none;
}

TEST(SimulateArguments, BadArgumentsAreClearErrorsWithStatusTwo) {
  struct Case {
    std::vector<std::string> args;
    const char* says;
  };
  const Case cases[] = {
      {{"--flights", "0"}, "--flights needs a whole number of flights, at least 1, not '0'"},
      {{"--flights=-3"}, "--flights needs a whole number of flights, at least 1, not '-3'"},
      {{"--jobs", "many"}, "--jobs needs a whole number of worker processes"},
      {{"--level"}, "--level needs a value"},
      {{"--level", "--zone", "G"}, "--level needs a value, but the next argument is the option --zone"},
      {{"--power", "0"}, "--power needs an upgrade level, at least 1, not '0'"},
      {{"--bogus"}, "unknown argument '--bogus'"},
      {{"--json=yes"}, "--json takes no value"},
      {{"--level", "99"}, "--level 99: there is no such level; the content has levels 1 to 12"},
      {{"--level", "1", "--zone", "XX"}, "level 1's power meter has no zone \"XX\" (its zones: DR, LR, DY, LY, G)"},
      {{"--level", "1", "--power", "99"},
       "--power 99: level 1's kick-power upgrade 'KickPowerBasic' has levels 1 to 11"},
      {{"--replay", "1:G"}, "'1:G' is not a flight id"},
      {{"--replay", "77:G:1"}, "there is no level 77"},
      {{"--replay", "1:XX:1"}, "has no zone \"XX\""},
      {{"--clip", "out.webm"}, "--clip needs --replay ID"},
      {{"--replay", "1:G:1", "--clip="}, "--clip needs a file name"},
  };
  for (const Case& c : cases) {
    const Outcome r = Simulate(c.args);
    std::string joined;
    for (const auto& a : c.args) joined += a + " ";
    EXPECT_EQ(r.status, 2) << joined << r.err;
    // Only a fragment has to match, so the wording around it may change.
    EXPECT_NE(r.err.find(c.says), std::string::npos) << joined << "\n" << r.err;
    // Errors go to the error stream alone; a caller that reads JSON from the output gets nothing
    // half-written.
    EXPECT_EQ(r.out, "") << joined;
  }
  const Outcome missing = Simulate({}, "/nonexistent/thudder-content");
  EXPECT_EQ(missing.status, 2);
  EXPECT_NE(missing.err.find("'/nonexistent/thudder-content' does not exist"), std::string::npos) << missing.err;
}

TEST(SimulateFlightId, ReadsWhatItWritesAndRefusesTheRest) {
  // The last two numbers count from 0 in the spec and from 1 in the id: 3 and 1 are written as 4
  // and 2.
  thudder::FlightSpec flight{2, "DR", 17, 3, 1};
  EXPECT_EQ(thudder::FlightId(flight), "2:DR:17:4:2");  // upgrade levels as the cards show them
  thudder::FlightSpec read;
  std::string error;
  ASSERT_TRUE(thudder::ParseFlightId(thudder::FlightId(flight), read, error)) << error;
  EXPECT_EQ(read, flight);
  // read still holds 3 and 1 from the parse above, so the zeros expected next show that the short
  // form resets the upgrade levels.
  ASSERT_TRUE(thudder::ParseFlightId("1:G:5", read, error));
  EXPECT_EQ(read, (thudder::FlightSpec{1, "G", 5, 0, 0}));
  // In order: nothing, no seed, level 0, an empty zone, a seed that is no number, one upgrade
  // level without the other, upgrade levels below 1, and a part too many.
  for (const char* bad : {"", "1:G", "0:G:1", "1::1", "1:G:x", "1:G:1:2", "1:G:1:-1:0", "1:G:1:0:1:1"})
    EXPECT_FALSE(thudder::ParseFlightId(bad, read, error)) << bad;
}

TEST(SimulateSummary, NearestRankPicksFlightsAndIdsByDistance) {
  // Nearest rank picks a value that occurs and never averages two. Of ten values the median is the
  // 5th, ceil(0.5 * 10), so 5 and not 5.5; p90 is the 9th.
  const thudder::Spread s = thudder::SpreadOf({10, 1, 9, 2, 8, 3, 7, 4, 6, 5});
  EXPECT_EQ(s.min, 1);
  EXPECT_EQ(s.median, 5);
  EXPECT_EQ(s.p90, 9);
  EXPECT_EQ(s.max, 10);
  EXPECT_EQ(thudder::SpreadOf({4}).p90, 4);

  thudder::SimulateRow row;
  // The distance at index i belongs to seed i + 1. Seeds 2 and 3 tie at 20 to test the order of
  // equal flights.
  const int32_t distances[] = {50, 20, 20, 90, 70};
  for (uint64_t seed = 1; seed <= 5; ++seed) {
    row.flights.push_back({1, "G", seed, 0, 0});
    thudder::FlightResult r;
    r.ok = true;
    r.distance = distances[seed - 1];
    r.progression = r.distance / 80.0f;
    row.results.push_back(r);
  }
  row.results[4] = {};  // a failed flight
  row.results[4].failure = "stuck";
  row.gathered.assign(5, true);
  row.gathered[3] = false;  // stopped before it came back
  // Seed 5 failed and seed 4 was not gathered, which leaves 50, 20 and 20 for seeds 1, 2 and 3.
  // Sorted by distance, then seed, the order is 2, 3, 1; the median is the 2nd of three, so seed
  // 3.
  const thudder::RowSummary sum = thudder::Summarize(row);
  EXPECT_EQ(sum.played, 3u);
  EXPECT_EQ(sum.failed, 1u);
  EXPECT_EQ(sum.firstFailure, "1:G:5:1:1: stuck");
  EXPECT_EQ(sum.minFlight, "1:G:2:1:1");  // ties go in seed order
  EXPECT_EQ(sum.medianFlight, "1:G:3:1:1");
  EXPECT_EQ(sum.maxFlight, "1:G:1:1:1");
  // The counted flights reach 0.625, 0.25 and 0.25 of the length. The 90 m flight lies past the
  // end at 1.125, but it was not gathered and must not raise the share.
  EXPECT_DOUBLE_EQ(sum.advanceShare, 0.0);
}

// Workers hand back their task's text; one that dies is reported, not lost or mixed up.
TEST(SimulatePool, ResultsByIndexWhateverTheWorkerAndADeadWorkerIsReported) {
  // With one job, the death of task 5's process must not cost the other tasks. With four, tasks
  // may finish in any order, so each text is stored by its index.
  for (int jobs : {1, 4}) {
    std::vector<std::string> got(12);
    std::vector<std::string> failed(12);
    thudder::SimulatePool pool(jobs);
    // The task runs in a forked worker, where writes to got or failed would be lost with the
    // process; its returned string is what comes back. The two callbacks run in the test's process
    // and can fill the vectors.
    const bool complete = pool.Run(
        12,
        [](size_t i) {
          // SIGKILL cannot be caught, so the worker ends without a word and the pool has to learn
          // of it from the process status.
          if (i == 5) ::raise(SIGKILL);
          return std::string(i * 700, 'x') + std::to_string(i);  // more than a pipe's buffer for the late ones
        },
        [&](size_t i, const std::string& text) { got[i] = text; },
        [&](size_t i, const std::string& why) { failed[i] = why; });
    // A dead worker does not make the run incomplete; its task counts as dealt with once reported.
    EXPECT_TRUE(complete) << pool.error();
    for (size_t i = 0; i < 12; ++i) {
      if (i == 5) {
        EXPECT_EQ(got[i], "");
        EXPECT_EQ(failed[i], "the worker process was ended by signal 9");
      } else {
        EXPECT_EQ(got[i], std::string(i * 700, 'x') + std::to_string(i)) << i;
        EXPECT_EQ(failed[i], "") << i;
      }
    }
  }
}

// Ctrl+C stops the pool early: what finished is kept, nothing more starts.
TEST(SimulatePool, InterruptStopsEarly) {
  thudder::SimulatePool pool(2);
  size_t finished = 0, progressCalls = 0;
  const bool complete = pool.Run(
      40,
      [](size_t) {
        // Forty tasks of 100 ms on two workers take about two seconds, so plenty are left when the
        // signal comes after the first.
        std::this_thread::sleep_for(std::chrono::milliseconds(100));
        return std::string("done");
      },
      [&](size_t, const std::string&) { ++finished; }, [&](size_t, const std::string&) { ADD_FAILURE(); },
      [&](size_t) {
        // SIGINT by default ends the process, so the test survives this line only because the pool
        // handles the signal while it runs.
        if (++progressCalls == 1) ::raise(SIGINT);
      });
  EXPECT_FALSE(complete);
  // An interrupt is no error: an incomplete run with an empty error text means it was stopped.
  EXPECT_EQ(pool.error(), "");
  EXPECT_GT(finished, 0u);
  EXPECT_LT(finished, 40u);
}

// The same flights give the same results, bit for bit, one worker or four, and a replay of
// one of them in this process matches its row.
TEST(SimulateDeterminism, SameFlightsWithOneOrFourWorkersAndReplayed) {
  // The zone in lower case names the content's "DR".
  const std::vector<std::string> args = {"--level",   "1", "--zone", "dr", "--power",   "1", "--multiplier", "1",
                                         "--flights", "4", "--seed", "5",  "--economy", "2", "--json"};
  auto withJobs = [&](const char* jobs) {
    auto a = args;
    a.insert(a.end(), {"--jobs", jobs});
    return a;
  };
  const Outcome one = Simulate(withJobs("1"));
  const Outcome four = Simulate(withJobs("4"));
  ASSERT_EQ(one.status, 0) << one.err;
  // The whole text is compared, so a job count or a timing in the JSON would fail here.
  EXPECT_EQ(one.out, four.out);
  const nlohmann::json doc = Json(one);
  const auto& flights = Row(doc, "DR")["flights"];
  ASSERT_EQ(flights.size(), 4u);
  EXPECT_EQ(doc["economy"]["runs"], 4);
  EXPECT_EQ(doc["economy"]["currency"].size(), 2u);

  // The flight of seed 6, replayed twice in fresh games here, matches its worker's result.
  thudder::FlightResult first, second;
  std::vector<thudder::FlightHit> firstHits, secondHits;
  // Each pass fills one result and its hits through the pointers. The game is local to the pass,
  // so the first is gone before the second loads and no state carries over.
  for (auto [result, hits] : {std::pair{&first, &firstHits}, std::pair{&second, &secondHits}}) {
    thudder::SimulateGame game;
    std::string error;
    ASSERT_TRUE(game.Load(kContent, error)) << error;
    *result = thudder::PlayFlight(game, {1, "DR", 6, 0, 0}, hits);
  }
  ASSERT_TRUE(first.ok) << first.failure;
  EXPECT_EQ(first, second);
  // Fatal, because the loop below indexes both lists by the length of the first.
  ASSERT_EQ(firstHits.size(), secondHits.size());
  for (size_t i = 0; i < firstHits.size(); ++i) {
    EXPECT_EQ(firstHits[i].time, secondHits[i].time);
    EXPECT_EQ(firstHits[i].obstacle, secondHits[i].obstacle);
  }
  EXPECT_EQ(static_cast<size_t>(first.hits), firstHits.size());
  // Seeds count up from --seed 5, so the row's second flight has seed 6. Its id ends in 1:1 for
  // the upgrade levels 0 and 0 played above.
  const auto& worker = flights[1];
  EXPECT_EQ(worker["id"], "1:DR:6:1:1");
  EXPECT_EQ(worker["distance"], first.distance);
  // Compared without a tolerance, so the JSON has to carry the float's full value.
  EXPECT_EQ(worker["progression"], first.progression);
  EXPECT_EQ(worker["score"], first.score);
  EXPECT_EQ(worker["hits"], first.hits);
  // Sixteen hex digits padded with zeros: 255 would read 00000000000000ff.
  EXPECT_EQ(worker["trajectory"].get<std::string>(), fmt::format("{:016x}", first.trajectory));

  // The command's replay prints the same hits and distance.
  const Outcome replay = Simulate({"--replay", "1:DR:6"});
  ASSERT_EQ(replay.status, 0) << replay.err;
  EXPECT_NE(replay.out.find(fmt::format("distance {} m", first.distance)), std::string::npos) << replay.out;
  for (const auto& hit : firstHits) EXPECT_NE(replay.out.find(hit.obstacle), std::string::npos) << replay.out;
}

// The level's length: how far its end point lies from its start point along x.
double LevelLength(int level) {
  const auto file = kContent / "templates" / "levels" / fmt::format("Level{}.json", level);
  std::map<std::string, double> x;
  // A std::function, because the lambda calls itself to reach objects at any depth.
  std::function<void(const nlohmann::json&)> visit = [&](const nlohmann::json& j) {
    if (j.is_object() && j.contains("id") && j["id"].is_string() && j.contains("transform")) {
      const std::string id = j["id"];
      if (id == "startPoint" || id == "endPoint") x[id] = j["transform"]["localPosition"]["x"].get<double>();
    }
    if (j.is_structured())
      for (const auto& child : j) visit(child);
  };
  visit(nlohmann::json::parse(std::ifstream(file)));
  EXPECT_EQ(x.size(), 2u) << file;
  // The end may lie on the negative side of the start, hence the absolute value. Local positions
  // are subtracted as they stand, which needs both points in the same parent frame.
  return std::abs(x["endPoint"] - x["startPoint"]);
}

// Each level plays its own instance, also in games forked from one loaded state: the game
// boots into the level asked for, and a flight's progression is its distance over that
// level's length.
TEST(SimulateLevel, TheLevelAskedForIsTheOneSpawnedAndPlayed) {
  {
    // The game is process-wide: this one is gone before the command below loads its own.
    thudder::SimulateGame loaded;
    std::string error;
    ASSERT_TRUE(loaded.Load(kContent, error)) << error;
    ASSERT_EQ(loaded.levels()->levels().size(), 12u);
    thudder::SimulatePool pool(3);
    std::vector<std::string> spawned(3);
    // Each worker switches its own forked copy of the loaded game to level i + 1, so the three do
    // not disturb one another.
    ASSERT_TRUE(pool.Run(
        3,
        [&](size_t i) {
          std::vector<std::string> zones;
          std::string why;
          // An error comes back as the task's text and shows up in the comparison with the level
          // names.
          if (!thudder::LevelZones(loaded, static_cast<int>(i) + 1, zones, why)) return why;
          return loaded.levels()->currentLevelGO()->name();
        },
        [&](size_t i, const std::string& text) { spawned[i] = text; },
        [](size_t, const std::string& why) { ADD_FAILURE() << why; }));
    EXPECT_EQ(spawned, (std::vector<std::string>{"Level1", "Level2", "Level3"}));
  }
  for (int level = 1; level <= 3; ++level) {
    SCOPED_TRACE(fmt::format("level {}", level));
    const double length = LevelLength(level);
    const nlohmann::json doc = Json(Simulate({"--level", std::to_string(level), "--zone", "G", "--power", "1",
                                              "--multiplier", "1", "--flights", "2", "--economy", "0", "--json"}));
    const auto& flights = Row(doc, "G")["flights"];
    ASSERT_EQ(flights.size(), 2u);
    for (const auto& f : flights) {
      // Two characters cover the level and its colon only for levels of one digit.
      EXPECT_EQ(f["id"].get<std::string>().substr(0, 2), fmt::format("{}:", level));
      // The length is read from the level file and not from the game, so a flight played on
      // another level's instance would give another ratio. The tolerance absorbs float rounding.
      EXPECT_NEAR(f["progression"].get<double>(), f["distance"].get<double>() / length, 1e-4) << f.dump();
    }
  }
}

// On the shipped content the strongest zone passes the first level without upgrades and the
// weakest does not.
TEST(SimulateBalance, ZoneGAdvancesOnLevelOneAndZoneDrDoesNot) {
  const nlohmann::json doc = Json(Simulate({"--level", "1", "--power", "1", "--multiplier", "1", "--flights", "6",
                                            "--jobs", "4", "--economy", "0", "--json"}));
  const auto& g = Row(doc, "G");
  const auto& dr = Row(doc, "DR");
  EXPECT_EQ(g["played"], 6);
  EXPECT_EQ(dr["played"], 6);
  // Of six flights at least four must advance here and at most two for DR below; three, exactly
  // 0.5, fails either check.
  EXPECT_GT(g["advanceShare"].get<double>(), 0.5) << g.dump();
  EXPECT_LT(dr["advanceShare"].get<double>(), 0.5) << dr.dump();
}

// The balance table: the campaign row of each level with the economy runs that reached it,
// the level's table with the economy's kick power marked, and the checks.
TEST(SimulateBalance, TheMarkdownTableShowsTheLevelsTheEconomyAndTheChecks) {
  const Outcome run = Simulate({"--level", "1", "--zone", "G", "--power", "1", "--multiplier", "1", "--flights", "2",
                                "--economy", "2", "--jobs", "4", "--markdown"});
  ASSERT_EQ(run.status, 0) << run.err;
  // Fragments only, so other columns may change. Both economy runs begin on level 1, hence 2 / 2
  // runs.
  for (const char* part : {"# Balance", "| 1 | 2 / 2 runs | P1.0 | M1.0 |", "### Level 1", "| kick power | G |",
                           "| P1 ◀ |", "## Checks", "plays on average"})
    EXPECT_NE(run.out.find(part), std::string::npos) << part << " in\n" << run.out;
}

// The level's end point moved far away: no flight gets to 95 % of it.
TEST(SimulateBalance, ALevelWithItsEndFarAwayAdvancesInNone) {
  // The process id keeps test processes that run at the same time apart; remove_all clears what an
  // earlier process with the same id left.
  const auto dir = std::filesystem::temp_directory_path() / ("thudder-simulate-far-" + std::to_string(::getpid()));
  std::filesystem::remove_all(dir);
  std::filesystem::copy(kContent, dir, std::filesystem::copy_options::recursive);
  const auto levelFile = dir / "templates" / "levels" / "Level1.json";
  nlohmann::json level = nlohmann::json::parse(std::ifstream(levelFile));
  int moved = 0;
  std::function<void(nlohmann::json&)> visit = [&](nlohmann::json& j) {
    if (j.is_object() && j.value("id", "") == "endPoint") {
      j["transform"]["localPosition"]["x"] = -100000;
      ++moved;
    }
    if (j.is_structured())
      for (auto& child : j) visit(child);
  };
  visit(level);
  // Without exactly one moved end point the run would not test the level it is meant to.
  ASSERT_EQ(moved, 1);
  // The temporary stream closes at the end of this statement, so the file is complete before the
  // command reads it.
  std::ofstream(levelFile) << level.dump(1);

  const Outcome run = Simulate({"--level", "1", "--zone", "G", "--power", "1", "--multiplier", "1", "--flights", "4",
                                "--jobs", "4", "--economy", "0", "--json"},
                               dir);
  // Removed before the checks, so a failing one leaves no copy behind.
  std::filesystem::remove_all(dir);
  const nlohmann::json doc = Json(run);
  const auto& g = Row(doc, "G");
  EXPECT_EQ(g["played"], 4);
  EXPECT_EQ(g["advanceShare"], 0.0);
  // With the start near 0, a progression of 0.1 would take a flight of about 10000.
  EXPECT_LT(g["progression"]["max"].get<double>(), 0.1);
}

}  // namespace
