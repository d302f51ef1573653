#include <cstdio>
#include <iostream>
#include <string>
#include <vector>

#include "app/Modes.h"
#include "app/Options.h"
#include "engine/data/Validation.h"

namespace thudder {

// `thudder validate [DIR]`: DIR, else --content DIR (before or after "validate"), else the
// first directory named "content" beside the executable or above it.
int RunValidate(const Options& opts) {
  std::string dir = opts.contentDir;
  std::vector<std::string> positional;
  const auto& args = opts.arguments;
  for (size_t i = 0; i < args.size(); ++i) {
    if (args[i] == "--help" || args[i] == "-h") {
      std::cout << "usage: thudder validate [DIR]\n"
                   "Checks the content directory DIR (default: --content, else the content/ directory\n"
                   "found beside the executable or above it) and lists every fault.\n"
                   "Exit status: 0 clean, 1 faults found, 2 usage error.\n";
      return 0;
    }
    if (args[i] == "--content") {
      if (i + 1 >= args.size()) {
        std::cerr << "thudder validate: --content needs a directory\n" << UsageText();
        return 2;
      }
      dir = args[++i];
    } else if (!args[i].empty() && args[i][0] == '-') {
      std::cerr << "thudder validate: unknown option '" << args[i] << "'\n" << UsageText();
      return 2;
    } else {
      positional.push_back(args[i]);
    }
  }
  if (positional.size() > 1) {
    std::cerr << "thudder validate: give at most one content directory\n" << UsageText();
    return 2;
  }
  if (!positional.empty()) dir = positional[0];
  if (dir.empty()) {
    auto exe = engine::ExecutablePath();
    auto found = exe ? engine::FindContentDirectory(*exe) : std::nullopt;
    if (!found) {
      std::cerr << "thudder validate: no content directory found; give one as DIR\n";
      return 2;
    }
    dir = found->string();
  }
  return engine::RunValidation(dir, std::cout, std::cerr);
}

}  // namespace thudder
