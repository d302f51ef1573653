#pragma once

namespace thudder {

struct Options;

// `thudder` and `thudder --headless`: the game loop (Game.cpp). In the browser the page's
// frame loop takes over inside it and it never returns, while its locals (the runtime, the
// window) stay in use. Emscripten gives the stack back at every call that may throw as that
// takeover unwinds to the page, so nothing between main and here may throw: RunMode and
// RunGame are noexcept, which keeps their frames in place.
int RunGame(const Options& opts) noexcept;
// `thudder validate [DIR]`: checks a content directory (Validate.cpp).
int RunValidate(const Options& opts);
// `thudder simulate ...`: plays many flights headless and prints their spread (Simulate.cpp).
int RunSimulate(const Options& opts);

}  // namespace thudder
