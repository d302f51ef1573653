#include <cstdio>

#include "app/Modes.h"
#include "app/Options.h"
#include "engine/Engine.h"
#include "engine/core/DevCommands.h"

namespace thudder {

namespace {
constexpr double kFrameStep = 1.0 / 60.0;

void RunDevCommands(const std::vector<std::string>& names) {
  for (const std::string& name : names)
    if (!engine::DevCommands::Run(name)) engine::PlatformLog::Error("no developer entry named \"" + name + "\" is offered");
}
}  // namespace

int RunGame(const Options& opts) {
  if (!opts.headless) std::fputs("thudder: this build has no window frontend yet; running headless\n", stderr);
  engine::Runtime runtime;
  if (opts.seed) engine::Random::InitState(*opts.seed);
  if (!opts.dataDir.empty()) engine::PersistentData::SetOverride(opts.dataDir);
  std::string error;
  if (!engine::PersistentData::Ensure(&error)) {
    engine::PlatformLog::Error(error);
    return 1;
  }
  int64_t limit = opts.frames.value_or(opts.headless ? 600 : -1);
  for (int64_t frame = 0; (limit < 0 || frame < limit) && !runtime.quitRequested(); ++frame) {
    runtime.Frame(kFrameStep);
    if (frame == 0) RunDevCommands(opts.devCommands);
  }
  runtime.Quit();
  return 0;
}

}  // namespace thudder
