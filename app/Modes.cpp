/*
 * Picks the mode from the command word; anything but validate or simulate plays the game.
 */
#include "app/Modes.h"

#include "app/Options.h"

namespace thudder {

int RunMode(const Options& opts) noexcept {
  if (opts.command == "validate") return RunValidate(opts);
  if (opts.command == "simulate") return RunSimulate(opts);
  return RunGame(opts);
}

}  // namespace thudder
