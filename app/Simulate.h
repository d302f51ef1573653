#pragma once
#include <ostream>
#include <string>
#include <vector>

namespace thudder {

// `thudder simulate ARGS`: see SimulateUsage. Results go to `out`, progress and faults to
// `err`; returns the exit status (0 done, 1 failed flights, 2 usage error, 130 stopped by
// Ctrl+C). `defaultContent` is used when ARGS give no --content (empty: the content directory
// found beside the executable). With `window`, a replay plays on screen (unless ARGS say
// --headless) and prints the same as headless once it is over.
int Simulate(const std::vector<std::string>& args, std::ostream& out, std::ostream& err,
             const std::string& defaultContent = "", bool window = false);

}  // namespace thudder
