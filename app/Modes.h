#pragma once

namespace thudder {

struct Options;

// `thudder` and `thudder --headless`: the game loop (Game.cpp).
int RunGame(const Options& opts);
// `thudder validate [DIR]`: checks a content directory (Validate.cpp).
int RunValidate(const Options& opts);
// `thudder simulate ...`: plays many flights headless and prints their spread (Simulate.cpp).
int RunSimulate(const Options& opts);

}  // namespace thudder
