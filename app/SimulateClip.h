#pragma once
#include <cstdint>
#include <filesystem>
#include <functional>
#include <string>
#include <vector>

#include "app/SimulateFlight.h"

namespace frontend {
struct Picture;
}

namespace thudder {

// What a written clip holds.
struct ClipStats {
  int64_t frames = 0;  // pictures in the file
  double seconds = 0;  // its length
  float peak = 0;      // the loudest sample of its sound (0: silent)
};

// A clip is a portrait picture at 30 frames a second, the flight from its start, at most
// kClipSeconds long.
constexpr int kClipWidth = 540;
constexpr int kClipHeight = 960;
constexpr int kClipFramesPerSecond = 30;
constexpr double kClipSeconds = 20.0;

// Plays one flight as PlayFlight does, drawn offscreen at the clip's size, and writes every
// second frame (30 of the 60 a second) with the flight's sound, mixed in software as the
// frames go, into a WebM file at `path`; the encoding runs on a worker thread. `progress`,
// when given, hears the share of the clip written so far. With `keepFrame` >= 0, `kept`
// receives the picture of that clip frame as it was drawn. `seconds` cuts the clip shorter.
// False with `error` set when no offscreen window can be had or the file cannot be written;
// the flight's own failures are in `result`.
bool PlayFlightIntoClip(const std::filesystem::path& content, const FlightSpec& flight,
                        const std::filesystem::path& path, FlightResult& result, std::vector<FlightHit>& hits,
                        ClipStats& stats, std::string& error, const std::function<void(double)>& progress = {},
                        int64_t keepFrame = -1, frontend::Picture* kept = nullptr, double seconds = kClipSeconds);

}  // namespace thudder
