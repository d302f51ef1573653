// The thudder executable: parses the command line and runs the chosen mode.
#include <csignal>
#include <cstdio>
#include <string>

#include "app/Options.h"
#include "app/Output.h"
#include "engine/Engine.h"
#include "engine/EngineTypes.h"
#include "game/GameTypes.h"

int main(int argc, char** argv) {
#ifdef SIGPIPE
  // A reader that goes away (`thudder simulate --json | head`) makes writes fail instead of
  // ending the process; the modes then stop quietly (Output.h).
  std::signal(SIGPIPE, SIG_IGN);
#endif
  // Game types first, then the engine's: content checks run, and report, in this order.
  RegisterGameTypes();
  RegisterEngineTypes();
  thudder::Options opts;
  std::string error;
  if (!thudder::ParseOptions(argc, argv, opts, error)) {
    thudder::UsageError(error);
    return 2;
  }
  if (opts.quiet) engine::PlatformLog::SetConsoleLevel(engine::LogLevel::Warning);
  if (opts.verbose) engine::PlatformLog::SetConsoleLevel(engine::LogLevel::Detail);
  if (opts.help) {
    thudder::WriteOutput(thudder::UsageText());
    return 0;
  }
  if (opts.version) {
    thudder::WriteOutput(std::string("thudder ") + THUDDER_VERSION + "\n");
    return 0;
  }
  return thudder::RunMode(opts);
}
