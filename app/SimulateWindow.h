#pragma once
#include <filesystem>
#include <string>
#include <vector>

#include "app/SimulateFlight.h"

namespace thudder {

// Plays one flight on screen: the game loaded from `content` behind a window, frame by frame
// with the same fixed step as headless (paced to 60 frames a second), so the flight seen is
// the one the table measured. Closing the window ends it early; Esc pauses it. Taps in the
// window reach the game as in play, so a viewer who taps can change what follows.
// False with `error` set when no window can be opened.
bool PlayFlightOnScreen(const std::filesystem::path& content, const FlightSpec& flight, FlightResult& result,
                        std::vector<FlightHit>& hits, std::string& error);

}  // namespace thudder
