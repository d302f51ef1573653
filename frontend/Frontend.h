#pragma once
#include <array>
#include <cstdint>
#include <functional>
#include <memory>
#include <string>

#include "frontend/RenderStats.h"
#include "frontend/Screenshot.h"

union SDL_Event;

namespace engine {
class Runtime;
}

namespace frontend {

class CanvasDrawer;
class FramePacer;
class GlyphAtlas;
class GpuMeshes;
class GpuTextures;
class InputRouter;
class FrameTarget;
class QuadBatch;
class RenderScale;
class SceneDrawer;
class SpriteTextures;
class TextLineCache;
class Window;

// The game in a window: the window and its GL context, the drawing of the runtime's scene
// (3D, then the canvases), input and the sound device. Create it before the content loads,
// so the canvases and cameras fit the window's size from their first frame.
//
// Run() is the window's frame loop: events, one Runtime::Frame with the real step, drawing,
// presenting, pacing to the target frame rate the game sets (60 until it sets one). Focus
// lost or the window minimised pauses the game (OnApplicationPause(true), sounds held, no
// frames; the picture is drawn again only after an event, and the loop sleeps between
// events); focus back resumes it. Esc (or a pad's B) pauses and resumes too, showing "Paused"
// and "Tap to resume"; a tap, Space, Enter or A resumes as well. Presses made while paused
// are dropped, never kept for after (InputRouter, EventSystem::CancelPointer). Closing the
// window, Ctrl+Q, SIGINT or SIGTERM end the loop; the caller then quits the runtime.
//
// In the browser the page's loop calls the frames; a hidden page pauses the game as lost focus
// does; the sound device opens at the player's first tap or key; the drawing buffer's
// resolution follows the frame rate (RenderScale).
class Frontend {
 public:
  struct Settings {
    int width = 540;  // logical size: a portrait phone
    int height = 960;
    bool offscreen = false;  // SDL's offscreen driver: screenshots and tests
  };

  // Opens the window; null with `error` set (one line) when no window or GL context can be had.
  // Opens the sound device for the runtime (a warning and silence without one).
  static std::unique_ptr<Frontend> Open(const Settings& settings, engine::Runtime& runtime, std::string& error);
  ~Frontend();
  Frontend(const Frontend&) = delete;
  Frontend& operator=(const Frontend&) = delete;

  // Runs until the window is closed or `frameLimit` frames (negative: no limit) have run.
  // `afterFrame` is called after each frame with its number (from 0).
  void Run(int64_t frameLimit, const std::function<void(int64_t)>& afterFrame);

  // Pending window events: pointer input queued for the next frame, window actions carried
  // out. False once quitting was asked for.
  bool PumpEvents();
  // Draws the runtime's scene and canvases into the framebuffer (not presented).
  void Draw();
  // The framebuffer as a picture (after Draw).
  Picture Capture() const;
  // The same into `into`, reusing its memory.
  void CaptureInto(Picture& into) const;
  void Present();

  bool paused() const { return _focusPaused || _userPaused; }
  // The texts of the pause overlay on a screen of that size (pixels): each line's text, font
  // size and the rectangle it is centred in (screen pixels from the lower-left corner).
  struct OverlayLine {
    const char* text;
    int fontSize;
    float x, y, width, height;
  };
  static std::array<OverlayLine, 2> PauseOverlayLines(float width, float height);
  Window& window() { return *_window; }
  InputRouter& input() { return *_input; }
  GpuTextures& textures() { return *_textures; }
  RenderStats& stats() { return _stats; }
  // Renderers drawn in the last frame.
  int drawnRenderers() const;

 private:
  Frontend() = default;
  void FitScreen();
  void SetPaused(bool focus, bool user);
  void DrawPauseOverlay();
  // Events, then one frame (`ran`) or, paused, the paused picture. False when the loop ends.
  bool RunFrame(FramePacer& pacer, bool& ran);

  engine::Runtime* _runtime = nullptr;
  std::unique_ptr<Window> _window;
  RenderStats _stats;
  std::unique_ptr<FrameTarget> _target;
  std::unique_ptr<GpuTextures> _textures;
  std::unique_ptr<GpuMeshes> _meshes;
  std::unique_ptr<GlyphAtlas> _atlas;
  std::unique_ptr<TextLineCache> _lines;
  std::unique_ptr<QuadBatch> _batch;
  std::unique_ptr<SceneDrawer> _scene;
  std::unique_ptr<SpriteTextures> _sprites;
  std::unique_ptr<CanvasDrawer> _canvas;
  std::unique_ptr<InputRouter> _input;
  // The browser's drawing-buffer resolution and multisampling, following the frame rate.
  std::unique_ptr<RenderScale> _renderScale;
  bool _audioWaitsForGesture = false;
  int _width = 0, _height = 0;
  bool _focusPaused = false;
  bool _userPaused = false;
  bool _quit = false;
  bool _stale = true;  // while paused: an event came since the picture was last drawn
  bool _screenSaverOff = false;
};

}  // namespace frontend
