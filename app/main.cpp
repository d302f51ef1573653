// The thudder executable: parses the command line and runs the chosen mode.
#include <cstdio>
#include <string>

#include "app/Options.h"
#include "app/Output.h"
#include "engine/Engine.h"
#include "engine/EngineTypes.h"
#include "game/GameTypes.h"

int main(int argc, char** argv) {
  // Game types first, then the engine's: content checks run, and report, in this order.
  RegisterGameTypes();
  RegisterEngineTypes();
  thudder::Options opts;
  std::string error;
  if (!thudder::ParseOptions(argc, argv, opts, error)) {
    thudder::UsageError(error);
    return 2;
  }
  if (opts.help) {
    std::fputs(thudder::UsageText().c_str(), stdout);
    return 0;
  }
  if (opts.version) {
    std::printf("thudder %s\n", THUDDER_VERSION);
    return 0;
  }
  return thudder::RunMode(opts);
}
