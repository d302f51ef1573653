#include <iostream>
#include <sstream>
#include <string>

#include "app/Modes.h"
#include "app/Options.h"
#include "app/Output.h"
#include "engine/data/Validation.h"

namespace thudder {

// `thudder validate [DIR]`: DIR, else --content DIR (before or after "validate"), else the
// content directory found for the executable (engine::FindOwnContentDirectory).
int RunValidate(const Options& opts) {
  if (opts.commandHelp) {
    std::cout << "usage: thudder validate [DIR] [--content DIR]\n"
                 "Checks the content directory DIR (default: --content, else the content/ directory\n"
                 "found beside the executable or above it) and lists every fault.\n"
                 "Exit status: 0 clean, 1 faults found, 2 usage error.\n";
    return 0;
  }
  std::string dir = opts.validateDir.empty() ? opts.contentDir : opts.validateDir;
  if (dir.empty()) {
    auto found = engine::FindOwnContentDirectory();
    if (!found) {
      Message("validate: no content directory found; give one as DIR");
      return 2;
    }
    dir = found->string();
  }
  // The report goes to standard output; the validation's own messages become ours.
  std::ostringstream messages;
  int status = engine::RunValidation(dir, std::cout, messages);
  if (!messages.str().empty()) Message(messages.str());
  return status;
}

}  // namespace thudder
