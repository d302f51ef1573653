#pragma once
#include <string>

namespace thudder {

struct Options;

// "Save clip" in the browser (web/clip.js): the page's one game makes way for the replay, as
// natively a process of its own writes the clip.

// Asks the page for a clip of the flight `id`, written as `fileName`: the page stores the save
// and loads again to record it. The game's loop is paused meanwhile.
void AskForPageClip(const std::string& id, const std::string& fileName);
// The flight id of a clip the page was loaded for ("" when none); asked once per load.
std::string TakePageClip();
// What came of the last clip ("Clip saved: ...", "No clip: ..."), once; "" when nothing.
std::string TakePageClipNote();
// Replays `id` in the canvas while the page records it, at the pace of the wall clock, for
// at most the native clip's length; the page then offers the file and loads the game again,
// which tells in a toast what came of it, a failure too. Returns at once: the page's loop
// plays the frames.
void RecordPageClip(const Options& opts, const std::string& id);

}  // namespace thudder
