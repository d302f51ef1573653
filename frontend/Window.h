#pragma once
#include <memory>
#include <string>

#include "engine/math/Vector2.h"

namespace frontend {

// The game's window and its GL context (SDL2). The context is OpenGL 3.3 core where the
// driver offers it, else OpenGL ES 3.0; the renderer uses only what both have, and shaders
// get the matching version line from glslHeader().
//
// Sizes: size() is the window in SDL's logical points (what mouse events use), drawableSize()
// the framebuffer in pixels (larger on high-DPI screens; in the browser, the canvas's
// drawing buffer at the ratio SetPixelRatio chose). Offscreen windows (screenshots,
// tests) use SDL's offscreen video driver and are never shown.
class Window {
 public:
  struct Settings {
    int width = 540;
    int height = 960;
    bool offscreen = false;
    bool vsync = true;
  };

  // Opens the window; null with `error` set when there is no display or no GL context. SDL's
  // video and game controllers are started on first use and stay up for the process.
  static std::unique_ptr<Window> Open(const Settings& settings, std::string& error);
  ~Window();
  Window(const Window&) = delete;
  Window& operator=(const Window&) = delete;

  engine::Vector2 size() const;
  engine::Vector2 drawableSize() const;
  // Drawable pixels per logical point.
  float pixelRatio() const;
#ifdef __EMSCRIPTEN__
  // The browser's pixels per CSS pixel, and the drawing buffer sized at `ratio` of them (the
  // page scales it to the canvas's CSS size).
  float devicePixelRatio() const;
  void SetPixelRatio(float ratio);
#endif
  // The version and precision lines every shader starts with.
  const char* glslHeader() const { return _es ? kEsHeader : kCoreHeader; }
  bool isEs() const { return _es; }
  bool offscreen() const { return _offscreen; }
  const std::string& glVersion() const { return _glVersion; }

  void ToggleFullscreen();
  void Present();
  // The SDL window (for matching events to it).
  void* handle() const { return _window; }

 private:
  static constexpr const char* kCoreHeader = "#version 330 core\n";
  static constexpr const char* kEsHeader = "#version 300 es\nprecision highp float;\n";
  Window() = default;

  void* _window = nullptr;   // SDL_Window*
  void* _context = nullptr;  // SDL_GLContext
  bool _es = false;
  bool _offscreen = false;
  bool _fullscreen = false;
  std::string _glVersion;
};

}  // namespace frontend
