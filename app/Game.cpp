#include <cstdio>
#include <filesystem>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "app/Modes.h"
#include "app/Pilot.h"
#include "app/Options.h"
#include "engine/Engine.h"
#include "engine/core/DevCommands.h"
#include "engine/core/MediaDirectory.h"
#include "engine/data/AssetDatabase.h"
#include "engine/data/Validation.h"

namespace thudder {

namespace {
constexpr double kFrameStep = 1.0 / 60.0;

void RunDevCommands(const std::vector<std::string>& names) {
  for (const std::string& name : names) {
    if (engine::DevCommands::Run(name))
      engine::PlatformLog::Info("thudder: ran the developer entry \"" + name + "\"");
    else
      engine::PlatformLog::Error("no developer entry named \"" + name + "\" is offered");
  }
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

  // The content: --content DIR, else the content/ directory beside the executable or above it.
  std::filesystem::path content = opts.contentDir;
  if (content.empty()) {
    auto exe = engine::ExecutablePath();
    if (auto found = exe ? engine::FindContentDirectory(*exe) : std::nullopt) content = *found;
  }
  std::unique_ptr<engine::AssetDatabase> database;
  if (content.empty()) {
    engine::PlatformLog::Warning("thudder: no content directory found (give one with --content); the scene is empty");
  } else if (!std::filesystem::is_directory(content)) {
    std::fprintf(stderr, "thudder: the content directory '%s' does not exist\n", content.string().c_str());
    return 2;
  } else {
    // Loads the assets, then places the persistent scene, whose creation boots the systems.
    // Faults are logged; the game goes on with what loaded.
    // Media paths in the data are relative to the content directory.
    engine::MediaDirectory::Set(content);
    database = std::make_unique<engine::AssetDatabase>(content);
    database->Load(runtime);
  }

  // Headless, the pilot plays: --levels N finished levels, else as many as --frames allows,
  // else three. Frames advance by a fixed step and never wait for the wall clock.
  std::unique_ptr<Pilot> pilot;
  if (opts.headless) {
    PilotOptions po;
    po.seed = opts.seed.value_or(1);
    po.zone = opts.zone;
    po.levels = opts.levels.value_or(opts.frames ? 0 : 3);
    pilot = std::make_unique<Pilot>(po);
    pilot->onLevel = [](const LevelReport& r) {
      std::printf("%s\n", FormatReport(r).c_str());
      std::fflush(stdout);
    };
  }
  const int64_t limit = opts.frames.value_or(-1);
  for (int64_t frame = 0; (limit < 0 || frame < limit) && !runtime.quitRequested(); ++frame) {
    runtime.Frame(kFrameStep);
    if (frame == 0) RunDevCommands(opts.devCommands);
    if (pilot) {
      pilot->Step(runtime, kFrameStep);
      if (pilot->done() || pilot->failed()) break;
    }
  }
  runtime.Quit();
  if (pilot && pilot->failed()) {
    std::fprintf(stderr, "thudder: the pilot stopped: %s\n", pilot->failure().c_str());
    return 1;
  }
  return 0;
}

}  // namespace thudder
