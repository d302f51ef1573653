#pragma once
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace thudder {

// The arguments of `thudder simulate`.
struct SimulateOptions {
  bool help = false;
  std::string contentDir;             // empty: the content directory found beside the executable
  std::optional<int> level;           // counting from 1; every level when unset
  std::string zone = "all";           // a zone name, or "all"
  std::optional<int32_t> power;       // pins the kick-power upgrade level (the table's index)
  std::optional<int32_t> multiplier;  // pins the score-multiplier upgrade level (the index)
  int flights = 20;                   // flights per level, zone and upgrade level
  uint64_t seed = 1;                  // the flights use the seeds seed, seed + 1, ...
  int jobs = 0;                       // worker processes; 0: one per core
  bool json = false;
  bool markdown = false;  // the balance table
  std::string svgFile;
  int economyPlays = 20;  // levels per economy run; 0: no economy summary
  std::string replay;     // a flight id: replay that flight alone
  std::string clipFile;   // with replay: write the flight as a video clip here
  bool headless = false;  // a replay prints only, even where a window could show it
};

std::string SimulateUsage();
// Fills `out` from the sub-command's arguments (`--name value` or `--name=value`); on a usage
// error returns false with `error` naming the argument.
bool ParseSimulateOptions(const std::vector<std::string>& args, SimulateOptions& out, std::string& error);

}  // namespace thudder
