// The files the page brings after the game has started (web/index.html): it announces them
// before the game runs and says when each has been written into the file system, or will not
// come. Until then the game treats them as on their way (engine::LateFiles).
#include <emscripten.h>

#include "engine/core/LateFiles.h"

extern "C" EMSCRIPTEN_KEEPALIVE void thudder_expect_file(const char* path) { engine::LateFiles::Expect(path); }

extern "C" EMSCRIPTEN_KEEPALIVE void thudder_file_arrived(const char* path) { engine::LateFiles::Arrived(path); }
