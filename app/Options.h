#pragma once
#include <cstdint>
#include <optional>
#include <string>
#include <utility>
#include <vector>

namespace thudder {

// The command line. Options take their value as the next argument or after '='
// (`--frames 10`, `--frames=10`); a next argument starting with "--" is never taken as a
// value (`--data-dir --levels 3` is a usage error), so such a value needs the '=' form.
// Values with a fixed set (--screen, --zone) are checked here, regardless of case, and kept
// in their own spelling. `thudder help` is `thudder --help`.
struct Options {
  bool help = false;
  bool version = false;
  bool quiet = false;    // the log keeps warnings and errors only
  bool verbose = false;  // the log adds the engine's detail
  bool headless = false;
  bool autoplay = false;                    // with --screenshot: the pilot plays
  bool sound = false;                       // headless: play through the sound device, in real time
  std::string screen;                       // with --screenshot: wait for this UI state (kScreenNames of NamedValues.h)
  std::string screenshot;                   // render offscreen and write the last frame here (PNG)
  std::optional<std::pair<int, int>> size;  // window or screenshot size in pixels
  std::optional<int64_t> frames;            // stop after this many frames
  std::optional<int> levels;                // headless: stop after this many finished levels
  std::string zone;                         // headless: the meter zone the pilot aims at (kZoneNames of NamedValues.h)
  std::optional<uint64_t> seed;
  std::string dataDir;
  std::string contentDir;
  std::vector<std::string> devCommands;        // developer entries to run after the first frame
  std::string command;                         // empty: play; otherwise a command such as "validate"
  bool commandHelp = false;                    // --help given after the command
  std::string validateDir;                     // validate: the content directory named as DIR
  std::vector<std::string> simulateArguments;  // simulate: the arguments after it, as given
};

std::string UsageText();
// Fills `out` from the command line; on a usage error returns false with `error` set.
bool ParseOptions(int argc, char** argv, Options& out, std::string& error);
// Runs the mode the options select and returns the exit status.
// noexcept, as RunGame: see there.
int RunMode(const Options& opts) noexcept;

}  // namespace thudder
