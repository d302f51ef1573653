#include "app/web/WebClip.h"

#include <emscripten.h>

#include <algorithm>
#include <array>
#include <memory>

#include "app/Options.h"
#include "app/SimulateClip.h"
#include "app/SimulateFlight.h"
#include "app/SimulateGame.h"
#include "engine/audio/AudioEngine.h"
#include "engine/video/VideoPlayer.h"
#include "frontend/Frontend.h"

extern "C" {
void thudder_clip_ask(const char* id, const char* name);
void thudder_clip_take(char* out, int size);
void thudder_clip_told(char* out, int size);
bool thudder_clip_start();
void thudder_clip_progress(double share);
void thudder_clip_finish(int frames, const char* failure);
}

namespace thudder {

namespace {

// The replay keeps to the wall clock, so the clip lasts as long as the flight, also on a page
// that draws few frames a second; more than a quarter second owed at one turn of the page's
// loop is not caught up (a page that slow plays the replay, and records it, slower).
constexpr int kMostFramesPerTurn = 15;
constexpr int64_t kClipFrames = static_cast<int64_t>(kClipSeconds / kSimulateFrameStep);

std::string TakeText(void (*take)(char*, int)) {
  std::array<char, 512> text{};
  take(text.data(), static_cast<int>(text.size()));
  return text.data();
}

// The replay and what draws it; it lives as long as the page.
struct PageClip {
  SimulateGame game;
  std::unique_ptr<frontend::Frontend> window;
  std::unique_ptr<FlightRun> run;
  double last = 0;  // the wall clock at the last turn (seconds)
  double owed = 0;  // game time the wall clock has run ahead of the replay

  void Finish(const std::string& failure) {
    emscripten_cancel_main_loop();
    thudder_clip_finish(static_cast<int>(run ? run->frames() : 0), failure.c_str());
  }

  void Turn() {
    const double now = emscripten_get_now() / 1000;
    owed = std::min(owed + (now - last), kMostFramesPerTurn * kSimulateFrameStep);
    last = now;
    bool ran = false;
    while (owed >= kSimulateFrameStep && run->frames() < kClipFrames && run->Step()) {
      owed -= kSimulateFrameStep;
      ran = true;
    }
    if (ran) {
      window->Draw();
      window->Present();
      thudder_clip_progress(static_cast<double>(run->frames()) / static_cast<double>(kClipFrames));
    }
    if (run->frames() >= kClipFrames) return Finish("");
    if (!run->done()) return;
    const FlightResult result = run->Result();
    Finish(result.ok ? "" : result.failure);
  }
};

std::unique_ptr<PageClip> page;

}  // namespace

void AskForPageClip(const std::string& id, const std::string& fileName) {
  emscripten_pause_main_loop();
  thudder_clip_ask(id.c_str(), fileName.c_str());
}

std::string TakePageClip() { return TakeText(thudder_clip_take); }

std::string TakePageClipNote() { return TakeText(thudder_clip_told); }

void RecordPageClip(const Options& opts, const std::string& id) {
  page = std::make_unique<PageClip>();
  // The clip shows the hit videos and carries the sound: the player asked for it with a tap.
  engine::VideoPlayer::SetDecodePictures(true);
  std::string error;
  FlightSpec flight;
  if (!ParseFlightId(id, flight, error)) return thudder_clip_finish(0, error.c_str());
  page->window = frontend::Frontend::Open({}, page->game.runtime(), error);
  if (!page->window || !page->game.Load(opts.contentDir.empty() ? "/content" : opts.contentDir, error))
    return thudder_clip_finish(0, error.c_str());
  page->game.runtime().Service<engine::AudioEngine>().OpenDevice();
  page->run = std::make_unique<FlightRun>(page->game, flight);
  if (!page->run->Begin()) return thudder_clip_finish(0, page->run->Result().failure.c_str());
  if (!thudder_clip_start()) return;
  page->last = emscripten_get_now() / 1000;
  emscripten_set_main_loop([] { page->Turn(); }, 0, 0);
}

}  // namespace thudder
