/*
 * Plays one flight in a game of its own, drawn in an offscreen window, and records pictures and
 * sound into a clip file. The window and the software mixer are attached to the runtime before the
 * content loads. PlayFlight then calls back during the flight, and the callback gathers sound
 * until a picture is due and submits both together. The browser build only reports an error.
 */
#include "app/SimulateClip.h"

#include <algorithm>
#include <cmath>
#include <memory>

#include "app/SimulateGame.h"
#include "engine/audio/AudioEngine.h"
#include "engine/audio/MixingAudioBackend.h"
#include "engine/video/ClipRecorder.h"
#include "engine/video/VideoPlayer.h"
#include "frontend/Frontend.h"

namespace thudder {

#ifdef __EMSCRIPTEN__
bool PlayFlightIntoClip(const std::filesystem::path&, const FlightSpec&, const std::filesystem::path&, FlightResult&,
                        std::vector<FlightHit>&, ClipStats&, std::string& error, const std::function<void(double)>&,
                        int64_t, frontend::Picture*, double) {
  error = "the browser build writes no clips";
  return false;
}
#else
bool PlayFlightIntoClip(const std::filesystem::path& content, const FlightSpec& flight,
                        const std::filesystem::path& path, FlightResult& result, std::vector<FlightHit>& hits,
                        ClipStats& stats, std::string& error, const std::function<void(double)>& progress,
                        int64_t keepFrame, frontend::Picture* kept, double seconds) {
  SimulateGame game;
  engine::VideoPlayer::SetDecodePictures(true);  // the hit videos show in the clip
  frontend::Frontend::Settings settings;
  settings.width = kClipWidth;
  settings.height = kClipHeight;
  settings.offscreen = true;
  std::unique_ptr<frontend::Frontend> window = frontend::Frontend::Open(settings, game.runtime(), error);
  if (!window) return false;
  auto mixer = std::make_unique<engine::MixingAudioBackend>();
  // Taken before ownership moves to the audio engine; the mixer object itself stays where it is,
  // so the reference remains good for rendering.
  engine::MixingAudioBackend& sound = *mixer;
  game.runtime().Service<engine::AudioEngine>().SetBackend(std::move(mixer));
  if (!game.Load(content, error)) return false;

  engine::ClipFormat format;
  format.width = kClipWidth;
  format.height = kClipHeight;
  format.framesPerSecond = kClipFramesPerSecond;
  engine::ClipRecorder recorder;
  if (!recorder.Start(path, format)) {
    error = recorder.error();
    return false;
  }
  // Game frames per clip picture: 60 a second against 30 gives 2.
  const int framesPerPicture = static_cast<int>(1.0 / kSimulateFrameStep) / kClipFramesPerSecond;
  const int audioPerFrame = static_cast<int>(std::lround(engine::MixingAudioBackend::kSampleRate * kSimulateFrameStep));
  // A request longer than the limit is cut to it: 25 seconds give 20 * 30 = 600 pictures, 2.5
  // seconds give 75.
  const int64_t pictures = static_cast<int64_t>(std::min(seconds, kClipSeconds) * kClipFramesPerSecond);
  // Two floats per sample, for the left and right channels.
  std::vector<float> audio(static_cast<size_t>(audioPerFrame * framesPerPicture * 2));
  frontend::Picture picture;
  int64_t frame = 0;
  int gathered = 0;  // game frames of sound gathered for the next picture
  bool writing = true;
  result = PlayFlight(game, flight, &hits, [&] {
    // Once the clip is full or a submit fails, recording stops but the flight plays on, so
    // `result` and `hits` cover all of it.
    if (!writing) return true;
    window->PumpEvents();
    // Each game frame's sound goes behind the last one's, filling the buffer that the next picture
    // takes.
    sound.Render(audio.data() + static_cast<ptrdiff_t>(gathered) * audioPerFrame * 2, audioPerFrame);
    if (++gathered < framesPerPicture) return true;
    gathered = 0;
    window->Draw();
    window->CaptureInto(picture);
    if (frame == keepFrame && kept) *kept = picture;
    // A failed submit skips the increment, so `frame` counts accepted pictures only.
    writing = recorder.Submit(picture.rgba.data(), audio.data(), audioPerFrame * framesPerPicture, true) &&
              ++frame < pictures;
    if (progress) progress(static_cast<double>(frame) / static_cast<double>(pictures));
    return true;
  });
  if (!recorder.Finish()) {
    error = recorder.error();
    return false;
  }
  stats.frames = recorder.encoded();
  stats.seconds = static_cast<double>(stats.frames) / kClipFramesPerSecond;
  stats.peak = recorder.peak();
  // A flight shorter than the clip limit ends before its share reaches 1, so completion is
  // reported here.
  if (progress) progress(1.0);
  return true;
}
#endif

}  // namespace thudder
