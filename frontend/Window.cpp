#include "frontend/Window.h"

#include <SDL2/SDL.h>
#include "frontend/Gl.h"

#include <cstdlib>
#include <cstring>
#include <memory>
#include <string>

#ifdef __EMSCRIPTEN__
#include <emscripten/html5.h>
#endif

#include "engine/core/PlatformLog.h"
#include "engine/math/Vector2.h"

namespace frontend {

namespace {

bool WantsEs() {
#ifdef __EMSCRIPTEN__
  return true;  // WebGL 2 is GLES 3.0
#else
  const char* forced = std::getenv("THUDDER_GL");
  return forced && std::strcmp(forced, "es") == 0;
#endif
}

// A display server to talk to: without one SDL would fall back to a driver that shows nothing.
bool HasDisplay() {
#ifdef __EMSCRIPTEN__
  return true;  // the page's canvas
#else
  for (const char* name : {"DISPLAY", "WAYLAND_DISPLAY", "SDL_VIDEODRIVER"})
    if (const char* v = std::getenv(name); v && *v) return true;
  return false;
#endif
}

SDL_Window* CreateWithContext(const Window::Settings& s, bool es, SDL_GLContext& context) {
  SDL_GL_ResetAttributes();
  SDL_GL_SetAttribute(SDL_GL_CONTEXT_PROFILE_MASK, es ? SDL_GL_CONTEXT_PROFILE_ES : SDL_GL_CONTEXT_PROFILE_CORE);
  SDL_GL_SetAttribute(SDL_GL_CONTEXT_MAJOR_VERSION, 3);
  SDL_GL_SetAttribute(SDL_GL_CONTEXT_MINOR_VERSION, es ? 0 : 3);
  SDL_GL_SetAttribute(SDL_GL_DOUBLEBUFFER, 1);
  SDL_GL_SetAttribute(SDL_GL_DEPTH_SIZE, 24);
  Uint32 flags = SDL_WINDOW_OPENGL | SDL_WINDOW_RESIZABLE;
#ifndef __EMSCRIPTEN__
  // In the browser the frontend chooses the drawing buffer's pixel ratio (SetPixelRatio).
  flags |= SDL_WINDOW_ALLOW_HIGHDPI;
#endif
  flags |= s.offscreen ? SDL_WINDOW_HIDDEN : SDL_WINDOW_SHOWN;
  int width = s.width, height = s.height;
#ifdef __EMSCRIPTEN__
  // The page sizes the canvas to the browser window; the framebuffer follows it at the
  // frontend's pixel ratio (and again on every resize).
  double cssWidth = 0, cssHeight = 0;
  if (emscripten_get_element_css_size("#canvas", &cssWidth, &cssHeight) == EMSCRIPTEN_RESULT_SUCCESS && cssWidth >= 1 &&
      cssHeight >= 1) {
    width = static_cast<int>(cssWidth);
    height = static_cast<int>(cssHeight);
  }
#endif
  SDL_Window* w = SDL_CreateWindow("Thudder", SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED, width, height, flags);
  if (!w) return nullptr;
  context = SDL_GL_CreateContext(w);
  if (!context) {
    SDL_DestroyWindow(w);
    return nullptr;
  }
  return w;
}

}  // namespace

std::unique_ptr<Window> Window::Open(const Settings& s, std::string& error) {
  if (s.offscreen) {
    SDL_SetHint(SDL_HINT_VIDEODRIVER, "offscreen");
  } else if (!HasDisplay()) {
    error = "no display to open a window on (DISPLAY and WAYLAND_DISPLAY are unset); run with --headless";
    return nullptr;
  }
  // The game decides when the screen may sleep (DeviceSettings), not SDL.
  SDL_SetHint(SDL_HINT_VIDEO_ALLOW_SCREENSAVER, "1");
  SDL_SetHint(SDL_HINT_TOUCH_MOUSE_EVENTS, "0");
  SDL_SetHint(SDL_HINT_MOUSE_TOUCH_EVENTS, "0");
  if (SDL_Init(SDL_INIT_VIDEO | SDL_INIT_GAMECONTROLLER | SDL_INIT_EVENTS) != 0) {
    error = std::string("no window can be opened: ") + SDL_GetError();
    return nullptr;
  }
  const char* driver = SDL_GetCurrentVideoDriver();
  if (!s.offscreen && driver && (std::strcmp(driver, "offscreen") == 0 || std::strcmp(driver, "dummy") == 0)) {
    error = "no display to open a window on; run with --headless";
    return nullptr;
  }
  // The GL library stays loaded for the rest of the process: SDL would unload it with the
  // window, and unloading the GL driver mid-run leaks the dynamic loader's records of it.
  static const bool kLibraryHeld = SDL_GL_LoadLibrary(nullptr) == 0;
  (void)kLibraryHeld;

  std::unique_ptr<Window> win(new Window());
  win->_offscreen = s.offscreen;
  SDL_GLContext context = nullptr;
  bool es = WantsEs();
  SDL_Window* w = CreateWithContext(s, es, context);
  if (!w && !es) w = CreateWithContext(s, es = true, context);
  if (!w) {
    error = std::string("no OpenGL 3.3 or OpenGL ES 3.0 context: ") + SDL_GetError();
    return nullptr;
  }
  win->_window = w;
  win->_context = context;
  win->_es = es;
  win->_glVersion = reinterpret_cast<const char*>(glGetString(GL_VERSION));
  engine::PlatformLog::Detail(std::string("Window: ") + (es ? "OpenGL ES" : "OpenGL") + " context, version " +
                              win->_glVersion + (s.offscreen ? ", offscreen" : ""));
  if (s.vsync && !s.offscreen)
    SDL_GL_SetSwapInterval(1);
  else
    SDL_GL_SetSwapInterval(0);
  return win;
}

Window::~Window() {
  if (_context) SDL_GL_DeleteContext(static_cast<SDL_GLContext>(_context));
  if (_window) SDL_DestroyWindow(static_cast<SDL_Window*>(_window));
  // SDL itself stays up (see Open): a later window in the same process reuses it.
}

engine::Vector2 Window::size() const {
  int w = 0, h = 0;
  SDL_GetWindowSize(static_cast<SDL_Window*>(_window), &w, &h);
  return {static_cast<float>(w), static_cast<float>(h)};
}

engine::Vector2 Window::drawableSize() const {
  int w = 0, h = 0;
#ifdef __EMSCRIPTEN__
  emscripten_get_canvas_element_size("#canvas", &w, &h);
#else
  SDL_GL_GetDrawableSize(static_cast<SDL_Window*>(_window), &w, &h);
#endif
  return {static_cast<float>(w), static_cast<float>(h)};
}

#ifdef __EMSCRIPTEN__
float Window::devicePixelRatio() const { return static_cast<float>(emscripten_get_device_pixel_ratio()); }

void Window::SetPixelRatio(float ratio) {
  double cssWidth = 0, cssHeight = 0;
  if (emscripten_get_element_css_size("#canvas", &cssWidth, &cssHeight) != EMSCRIPTEN_RESULT_SUCCESS) return;
  const int w = std::max(1, static_cast<int>(cssWidth * ratio)), h = std::max(1, static_cast<int>(cssHeight * ratio));
  int now[2] = {};
  emscripten_get_canvas_element_size("#canvas", &now[0], &now[1]);
  if (now[0] != w || now[1] != h) emscripten_set_canvas_element_size("#canvas", w, h);
}
#endif

float Window::pixelRatio() const {
  engine::Vector2 logical = size();
  return logical.x > 0 ? drawableSize().x / logical.x : 1.0f;
}

void Window::ToggleFullscreen() {
  _fullscreen = !_fullscreen;
  SDL_SetWindowFullscreen(static_cast<SDL_Window*>(_window), _fullscreen ? SDL_WINDOW_FULLSCREEN_DESKTOP : 0);
}

void Window::Present() { SDL_GL_SwapWindow(static_cast<SDL_Window*>(_window)); }

}  // namespace frontend
