#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <memory>
#include <optional>
#include <string>
#include <tuple>
#include <vector>

#include "app/Modes.h"
#include "app/Options.h"
#include "app/Output.h"
#include "app/Pilot.h"
#include "engine/Engine.h"
#include "engine/core/DevCommands.h"
#include "engine/core/MediaDirectory.h"
#include "engine/data/AssetDatabase.h"
#include "engine/data/Validation.h"
#include "engine/storage/DataDirectoryLock.h"
#include "engine/video/VideoPlayer.h"
#include "frontend/Frontend.h"
#include "game/Systems/UI/UIState.h"
#include "game/Systems/UI/UISystem.h"

namespace thudder {

namespace {
constexpr double kFrameStep = 1.0 / 60.0;

// Frames a screenshot waits for its screen (ten minutes of game).
constexpr int64_t kLongestScreenWait = 36000;

bool CurrentScreenIs(engine::Runtime& rt, const std::string& name) {
  auto* ui = rt.FindAsset<Orvane::Systems::UI::UISystem>("UISystem");
  return ui && ui->CurrentState && ui->CurrentState->name() == name;
}

void RunDevCommands(const std::vector<std::string>& names) {
  for (const std::string& name : names) {
    if (engine::DevCommands::Run(name))
      engine::PlatformLog::Info("thudder: ran the developer entry \"" + name + "\"");
    else
      engine::PlatformLog::Error("no developer entry named \"" + name + "\" is offered");
  }
}
}  // namespace

int RunGame(const Options& opts) noexcept {
  engine::Runtime runtime;
  // The window comes first: without a display the run ends here, before anything is loaded.
  std::unique_ptr<frontend::Frontend> window;
  bool offscreen = !opts.screenshot.empty();
  if (!opts.headless || offscreen) {
    frontend::Frontend::Settings settings;
    settings.offscreen = offscreen;
    if (opts.size) std::tie(settings.width, settings.height) = *opts.size;
    std::string why;
    window = frontend::Frontend::Open(settings, runtime, why);
    if (!window) {
      Message(why);
      return 1;
    }
  }
  // A headless run shows no pictures, so its videos keep time without decoding any.
  engine::VideoPlayer::SetDecodePictures(!opts.headless || offscreen);
  if (opts.seed) engine::Random::InitState(*opts.seed);
  if (!opts.dataDir.empty()) engine::PersistentData::SetOverride(opts.dataDir);
  std::string error;
  if (!engine::PersistentData::Ensure(&error)) {
    engine::PlatformLog::Error(error);
    return 1;
  }
  // One process at a time writes the data directory; a second one plays without saving.
  if (engine::DataDirectoryLock::Acquire(&error) != engine::DataDirectoryLock::State::Held) Message(error);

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
    Message("the content directory '" + content.string() + "' does not exist");
    return 2;
  } else {
    // Loads the assets, then places the persistent scene, whose creation boots the systems, and
    // builds every template, so that no hit pays for reading one. Faults are logged; the game
    // goes on with what loaded.
    // Media paths in the data are relative to the content directory.
    engine::MediaDirectory::Set(content);
    database = std::make_unique<engine::AssetDatabase>(content);
    database->Load(runtime);
    database->BuildTemplates();
  }

  // The pilot plays headless runs (--levels N finished levels, else as many as --frames
  // allows, else three) and, with --autoplay, screenshot runs. Headless and screenshot frames
  // advance by a fixed step and never wait for the wall clock, so a command gives the same
  // result every time.
  std::unique_ptr<Pilot> pilot;
  if (opts.headless || (offscreen && opts.autoplay)) {
    PilotOptions po;
    po.seed = opts.seed.value_or(1);
    po.zone = opts.zone;
    po.levels = offscreen ? 0 : opts.levels.value_or(opts.frames ? 0 : 3);
    pilot = std::make_unique<Pilot>(po);
    if (!offscreen)
      pilot->onLevel = [](const LevelReport& r) {
        std::printf("%s\n", FormatReport(r).c_str());
        std::fflush(stdout);
      };
  }
  // After each frame: developer entries after the first, the pilot's next input. False when
  // the pilot is done.
  auto afterFrame = [&](int64_t frame) {
    if (frame == 0) RunDevCommands(opts.devCommands);
    if (!pilot) return true;
    pilot->Step(runtime, kFrameStep);
    return !pilot->done() && !pilot->failed();
  };

  int status = 0;
  if (offscreen) {
    // Either N frames, or N frames after the screen came on (the pilot stops there, so the
    // picture shows the screen as the player finds it).
    int64_t frames = std::max<int64_t>(1, opts.frames.value_or(opts.screen.empty() ? 1 : 45));
    int64_t screenFrame = -1;
    for (int64_t frame = 0; !runtime.quitRequested(); ++frame) {
      window->PumpEvents();
      runtime.Frame(kFrameStep);
      if (opts.screen.empty()) {
        if (frame + 1 >= frames) break;
      } else if (screenFrame < 0 && CurrentScreenIs(runtime, opts.screen)) {
        screenFrame = frame;
        pilot.reset();
      } else if (screenFrame >= 0 && frame - screenFrame >= frames) {
        break;
      } else if (screenFrame < 0 && frame > kLongestScreenWait) {
        Message("the screen \"" + opts.screen + "\" never came on");
        return 1;
      }
      if (!afterFrame(frame)) break;
    }
    window->Draw();
    if (!frontend::WritePng(window->Capture(), opts.screenshot, error)) {
      Message(error);
      status = 1;
    }
  } else if (window) {
    window->Run(opts.frames.value_or(-1), [&](int64_t frame) { afterFrame(frame); });
  } else {
    const int64_t limit = opts.frames.value_or(-1);
    for (int64_t frame = 0; (limit < 0 || frame < limit) && !runtime.quitRequested(); ++frame) {
      runtime.Frame(kFrameStep);
      if (!afterFrame(frame)) break;
    }
  }
  runtime.Quit();
  if (pilot && pilot->failed()) {
    Message("the pilot stopped: " + pilot->failure());
    return 1;
  }
  return status;
}

}  // namespace thudder
