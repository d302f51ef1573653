/*
 * Hands the parsed options to the command they name, else to the game, and returns its status
 * through FinishOutput.
 */
#include "app/Modes.h"

#include "app/Options.h"
#include "app/Output.h"

namespace thudder {

int RunMode(const Options& opts) noexcept {
  if (opts.command == "validate") return FinishOutput(RunValidate(opts));
  if (opts.command == "simulate") return FinishOutput(RunSimulate(opts));
  return FinishOutput(RunGame(opts));
}

}  // namespace thudder
