#include <cstdio>

#include "app/Modes.h"
#include "app/Options.h"

namespace thudder {

int RunValidate(const Options&) {
  std::fputs("thudder: validate is not built yet\n", stderr);
  return 2;
}

}  // namespace thudder
