#include <algorithm>
#include <cerrno>
#include <chrono>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <memory>
#include <optional>
#include <sstream>
#include <string>
#include <thread>
#include <tuple>
#include <vector>

#include "app/ClipJob.h"
#include "app/Modes.h"
#include "app/Options.h"
#include "app/Output.h"
#include "app/Pilot.h"
#include "app/Simulate.h"
#ifdef __EMSCRIPTEN__
#include "app/web/WebClip.h"
#endif
#include "engine/Engine.h"
#include "engine/audio/AudioEngine.h"
#include "engine/core/DevCommands.h"
#include "engine/core/MediaDirectory.h"
#include "engine/data/AssetDatabase.h"
#include "engine/data/Validation.h"
#include "engine/storage/CipherKey.h"
#include "engine/storage/DataDirectoryLock.h"
#include "engine/video/VideoPlayer.h"
#include "frontend/Frontend.h"
#include "game/Scripts/Gameplay/PersonalBests.h"
#include "game/Storage/StorageSystem.h"
#include "game/Systems/Core/EventBus/EventManager.h"
#include "game/Systems/Core/ReactiveVariables/BoolVariable.h"
#include "game/Systems/Core/ReactiveVariables/FloatVariable.h"
#include "game/Systems/UI/Message.h"
#include "game/Systems/UI/UIState.h"
#include "game/Systems/UI/UISystem.h"

namespace thudder {

namespace {
constexpr double kFrameStep = 1.0 / 60.0;

// How long the toast naming a content fault stays (game seconds).
constexpr float kFaultNoticeSeconds = 10;

// Frames a screenshot waits for its screen (ten minutes of game).
constexpr int64_t kLongestScreenWait = 36000;

bool CurrentScreenIs(engine::Runtime& rt, const std::string& name) {
  auto* ui = rt.FindAsset<Orvane::Systems::UI::UISystem>("UISystem");
  return ui && ui->CurrentState && ui->CurrentState->name() == name;
}

// A fresh data directory for a run without a window that names none (no --data-dir, no
// THUDDER_DATA_DIR), so the pilot never plays on the player's save; removed with the object.
class ScratchDataDirectory {
 public:
  ScratchDataDirectory() = default;
  ScratchDataDirectory(const ScratchDataDirectory&) = delete;
  ScratchDataDirectory& operator=(const ScratchDataDirectory&) = delete;
  ~ScratchDataDirectory() {
    std::error_code ec;
    if (!_path.empty()) std::filesystem::remove_all(_path, ec);
  }

  bool Make(std::string& error) {
    std::error_code ec;
    std::string pattern = (std::filesystem::temp_directory_path(ec) / "thudder-data-XXXXXX").string();
    if (ec || !::mkdtemp(pattern.data())) {
      error = "cannot make a temporary data directory from '" + pattern + "': " + std::strerror(errno);
      return false;
    }
    _path = pattern;
    return true;
  }
  const std::filesystem::path& path() const { return _path; }

 private:
  std::filesystem::path _path;
};

bool NamesADataDirectory(const Options& opts) {
  const char* env = std::getenv("THUDDER_DATA_DIR");
  return !opts.dataDir.empty() || (env && *env);
}

// A malformed cipher key in the environment is refused before anything is read or written
// (the key itself is never repeated).
bool CipherKeySettingIsWellFormed(std::string& error) {
  const char* env = std::getenv(engine::CipherKey::kEnvironmentVariable);
  if (!env || !*env) return true;
  auto parsed =
      engine::CipherKey::Parse(env, std::string("the environment variable ") + engine::CipherKey::kEnvironmentVariable);
  if (parsed) return true;
  error = parsed.error();
  return false;
}

void RunDevCommands(const std::vector<std::string>& names) {
  for (const std::string& name : names) {
    if (engine::DevCommands::Run(name))
      engine::PlatformLog::Info("thudder: ran the developer entry \"" + name + "\"");
    else
      engine::PlatformLog::Error("no developer entry named \"" + name + "\" is offered");
  }
}

// Plays a flight id in a window of its own (`thudder simulate --replay ID` in this process),
// after the game was saved and set aside. A flight that cannot be played is reported.
void WatchFlight(const Options& opts, const std::string& flight) {
  std::ostringstream out, err;
  std::vector<std::string> args = {"--replay", flight};
  if (!opts.contentDir.empty()) args.insert(args.end(), {"--content", opts.contentDir});
  if (Simulate(args, out, err, "", true) != 0)
    engine::PlatformLog::Warning("thudder: the best flight " + flight + " could not be watched: " + err.str());
}

constexpr const char* kUnreplayableClip = "This flight cannot be replayed, so no clip is made of it";

void Toast(const std::string& text) {
  if (auto* message = Orvane::UI::Message::Message::Instance()) message->ShowMessage(text, 3.0f);
}

#ifndef __EMSCRIPTEN__
// "Save clip": the flight that ended last, written into the videos folder by a process of its
// own; the progress bar follows it and a toast names the file or the reason it failed.
class ClipSaver {
 public:
  ClipSaver(engine::Runtime& runtime, const Options& opts)
      : _opts(opts),
        _progress(runtime.FindAsset<FloatVariable>("ClipProgress")),
        _writing(runtime.FindAsset<BoolVariable>("ClipWriting")) {}

  void Save(const PersonalBests::Flight& flight) {
    if (_job.running()) return Toast("A clip is being written already");
    if (flight.id.empty()) return Toast(kUnreplayableClip);
    const std::filesystem::path folder = VideosDirectory();
    std::error_code ec;
    std::filesystem::create_directories(folder, ec);
    if (ec) return Toast("No clip: cannot make the folder " + folder.string() + ": " + ec.message());
    _path = folder / ClipFileName(flight.level, flight.distance);
    std::vector<std::string> args = {"simulate", "--replay", flight.id, "--clip", _path.string()};
    if (!_opts.contentDir.empty()) args.insert(args.end(), {"--content", _opts.contentDir});
    const auto exe = engine::ExecutablePath();
    std::string error;
    if (!exe || !_job.Start(*exe, args, error)) return Toast("No clip: " + (exe ? error : "cannot find thudder"));
    Show(0, true);
  }

  // Once a frame: the job's progress, and its end.
  void Poll() {
    if (!_job.running()) return;
    const bool ended = _job.Poll();
    Show(_job.progress(), !ended);
    if (!ended) return;
    if (_job.ok())
      Toast("Clip saved: " + _path.string());
    else
      Toast("No clip: " + _job.reason());
  }

 private:
  using FloatVariable = Orvane::Systems::Core::ReactiveVariables::FloatVariable;
  using BoolVariable = Orvane::Systems::Core::ReactiveVariables::BoolVariable;
  void Show(double progress, bool writing) {
    if (_progress && _progress->Value() != static_cast<float>(progress))
      _progress->SetValue(static_cast<float>(progress));
    if (_writing && _writing->Value() != writing) _writing->SetValue(writing);
  }

  const Options& _opts;
  FloatVariable* _progress;
  BoolVariable* _writing;
  ClipJob _job;
  std::filesystem::path _path;
};
#endif

// One run of the game from loading to quitting. `watch` receives the flight id "Watch best"
// asked for, which ends the run (saved) so that the flight can play.
int PlaySession(const Options& opts, [[maybe_unused]] std::string& watch) noexcept {
  std::string error;
  // Declared before the runtime, so the directory outlives the last save.
  ScratchDataDirectory scratch;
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
  if ((opts.headless || offscreen) && !NamesADataDirectory(opts)) {
    if (!scratch.Make(error)) {
      Message(error);
      return 1;
    }
    engine::PersistentData::SetOverride(scratch.path());
    engine::PlatformLog::Info("thudder: playing on a fresh data directory, " + scratch.path().string() +
                              ", removed at the end (--data-dir DIR keeps one)");
  }
  engine::PlatformLog::Detail("thudder: data directory " + engine::PersistentData::Path().string());
  if (engine::Result<std::filesystem::path> dir = engine::PersistentData::Ensure(); !dir) {
    engine::PlatformLog::Error(dir.error());
    return 1;
  }
  // One process at a time writes the data directory; a second one plays without saving.
  if (engine::DataDirectoryLock::Outcome lock = engine::DataDirectoryLock::Acquire();
      lock.state != engine::DataDirectoryLock::State::Held)
    Message(lock.message);

  // The content: --content DIR, else the one found for the executable (FindOwnContentDirectory).
  std::filesystem::path content = opts.contentDir;
  if (content.empty()) {
    if (auto found = engine::FindOwnContentDirectory()) content = *found;
  }
  std::unique_ptr<engine::AssetDatabase> database;
  if (!content.empty()) engine::PlatformLog::Detail("thudder: content directory " + content.string());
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
    const bool loaded = database->Load(runtime);
    // Every template is built now, not at its first use in the middle of a flight. The page
    // leaves the levels (most of the content) to their first spawn, between two screens: the
    // first screen then need not wait for all of them on a phone.
#ifdef __EMSCRIPTEN__
    for (const auto& t : database->templates())
      if (t->file().rfind("templates/levels/", 0) != 0) t->prototype();
#else
    database->BuildTemplates();
#endif
    if (!loaded && !database->errors().empty()) {
      const std::string first = database->firstCause()->ToString();
      // A headless run checks the whole game: content that did not load whole fails it at once.
      if (opts.headless && !offscreen) {
        Message("the content has " + std::to_string(database->errors().size()) + " faults, among them " + first +
                "; a headless run does not play it");
        return 1;
      }
      if (auto* toast = Orvane::UI::Message::Message::Instance())
        toast->ShowMessage("Content fault: " + first, kFaultNoticeSeconds);
    }
  }

  // The pilot plays headless runs (--levels N finished levels, else as many as --frames
  // allows, else three) and, with --autoplay, screenshot runs. Headless and screenshot frames
  // advance by a fixed step and never wait for the wall clock, so a command gives the same
  // result every time.
  std::unique_ptr<Pilot> pilot;
  bool outputEnded = false;
  if (opts.headless || (offscreen && opts.autoplay)) {
    PilotOptions po;
    po.seed = opts.seed.value_or(1);
    po.zone = opts.zone;
    po.levels = offscreen ? 0 : opts.levels.value_or(opts.frames ? 0 : 3);
    pilot = std::make_unique<Pilot>(po);
    // A reader gone (or a write fault, which FinishOutput reports) ends the run.
    if (!offscreen)
      pilot->onLevel = [&outputEnded](const LevelReport& r) {
        if (!WriteOutput(FormatReport(r) + "\n")) outputEnded = true;
      };
  }
  // After each frame: developer entries after the first, the pilot's next input. False when
  // the pilot is done.
  auto afterFrame = [&](int64_t frame) {
    if (frame == 0) RunDevCommands(opts.devCommands);
    if (!pilot) return true;
    pilot->Step(runtime, kFrameStep);
    return !pilot->done() && !pilot->failed() && !outputEnded;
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
    auto* bests = runtime.FindAsset<PersonalBests>("PersonalBests");
#ifdef __EMSCRIPTEN__
    // The page makes its clips with a load of its own (WebClip.h); this one may follow one.
    if (std::string note = TakePageClipNote(); !note.empty()) Toast(note);
#else
    ClipSaver clips(runtime, opts);
#endif
    window->Run(opts.frames.value_or(-1), [&](int64_t frame) {
      afterFrame(frame);
#ifdef __EMSCRIPTEN__
      if (auto flight = bests ? bests->TakeClipRequest() : std::nullopt) {
        if (flight->id.empty())
          Toast(kUnreplayableClip);
        else
          AskForPageClip(flight->id, ClipFileName(flight->level, flight->distance));
      }
#else
      if (bests)
        if (auto flight = bests->TakeClipRequest()) clips.Save(*flight);
      clips.Poll();
      if (bests && !runtime.quitRequested()) {
        watch = bests->TakeWatchRequest();
        if (!watch.empty()) runtime.Quit();
      }
#endif
    });
  } else {
    // With --sound the device mixes in real time, so each frame waits for its step to pass on
    // the wall clock: the sounds then start and overlap as they do in a window.
    if (opts.sound) runtime.Service<engine::AudioEngine>().OpenDevice();
    const auto started = std::chrono::steady_clock::now();
    const int64_t limit = opts.frames.value_or(-1);
    for (int64_t frame = 0; (limit < 0 || frame < limit) && !runtime.quitRequested(); ++frame) {
      runtime.Frame(kFrameStep);
      if (!afterFrame(frame)) break;
      if (opts.sound)
        std::this_thread::sleep_until(started +
                                      std::chrono::duration<double>(kFrameStep * static_cast<double>(frame + 1)));
    }
  }
  if (!runtime.quitRequested()) runtime.Quit();
  if (pilot && pilot->failed()) {
    Message("the pilot stopped: " + pilot->failure());
    return 1;
  }
  // Progress asked to be saved and no write of it succeeded: the run's progress is lost.
  for (const auto& asset : runtime.assets()) {
    auto* storage = dynamic_cast<const StorageSystem*>(asset.get());
    if (storage && storage->saves() == 0 && storage->failedSaves() > 0) {
      Message("every save failed (" + std::to_string(storage->failedSaves()) + " tried); this run's progress is lost");
      return 1;
    }
  }
  return status;
}

}  // namespace

int RunGame(const Options& opts) noexcept {
  std::string error;
  if (!CipherKeySettingIsWellFormed(error)) {
    Message(error);
    return 2;
  }
#ifdef __EMSCRIPTEN__
  // A page loaded for a clip plays its replay instead of the game.
  if (std::string clip = TakePageClip(); !clip.empty()) {
    RecordPageClip(opts, clip);
    return 0;
  }
#endif
  for (;;) {
    std::string watch;
    const int status = PlaySession(opts, watch);
    if (watch.empty()) return status;
    // The game is process-wide: it goes before the replay's and comes back after it.
    Orvane::Thudder::Scripts::Events::EventManager::ClearAll();
    WatchFlight(opts, watch);
  }
}

}  // namespace thudder
