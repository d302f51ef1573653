#pragma once
// The GL entry points: libepoxy natively (desktop GL 3.3 core or GLES 3.0), the browser's
// WebGL 2 through emscripten's GLES 3.0 headers. The renderer keeps to what both offer.
#ifdef __EMSCRIPTEN__
#include <GLES3/gl3.h>
#else
#include <epoxy/gl.h>
#endif
