#include "frontend/Frontend.h"

#include <SDL2/SDL.h>
#include "frontend/Gl.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <utility>

#ifdef __EMSCRIPTEN__
#include <emscripten.h>
#include <emscripten/html5.h>
#endif

#include "engine/audio/AudioEngine.h"
#include "engine/camera/Camera.h"
#include "engine/core/DeviceSettings.h"
#include "engine/core/Runtime.h"
#include "engine/core/Time.h"
#include "engine/math/Vector2.h"
#include "engine/math/Vector3.h"
#include "engine/render/Matrix4x4.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/Font.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "engine/ui/TextLayout.h"
#include "frontend/CanvasDrawer.h"
#include "frontend/FramePacer.h"
#include "frontend/FrameTarget.h"
#include "frontend/GlyphAtlas.h"
#include "frontend/GpuMeshes.h"
#include "frontend/GpuTextures.h"
#include "frontend/InputRouter.h"
#include "frontend/QuadBatch.h"
#include "frontend/RenderScale.h"  // IWYU pragma: keep (the unique_ptr member is destroyed here)
#include "frontend/SceneDrawer.h"
#include "frontend/Screenshot.h"
#include "frontend/SpriteTextures.h"
#include "frontend/TextLineCache.h"
#include "frontend/TextMesher.h"
#include "frontend/Window.h"

namespace frontend {

std::unique_ptr<Frontend> Frontend::Open(const Settings& s, engine::Runtime& runtime, std::string& error) {
  Window::Settings ws;
  ws.width = s.width;
  ws.height = s.height;
  ws.offscreen = s.offscreen;
  std::unique_ptr<Window> window = Window::Open(ws, error);
  if (!window) return nullptr;

  std::unique_ptr<Frontend> f(new Frontend());
  f->_runtime = &runtime;
  f->_window = std::move(window);
  const char* header = f->_window->glslHeader();
  f->_target = std::make_unique<FrameTarget>(f->_stats, f->_window->isEs());
  f->_textures = std::make_unique<GpuTextures>(f->_stats);
  f->_meshes = std::make_unique<GpuMeshes>(f->_stats);
  f->_atlas = std::make_unique<GlyphAtlas>(engine::Font::DefaultPath(), f->_stats);
  f->_lines = std::make_unique<TextLineCache>();
  f->_batch = std::make_unique<QuadBatch>(header, f->_stats);
  f->_scene =
      std::make_unique<SceneDrawer>(header, *f->_meshes, *f->_textures, *f->_atlas, *f->_lines, *f->_batch, f->_stats);
  f->_sprites = std::make_unique<SpriteTextures>(f->_stats);
  f->_canvas = std::make_unique<CanvasDrawer>(*f->_batch, *f->_textures, *f->_sprites, *f->_atlas, *f->_lines);
  f->_input = std::make_unique<InputRouter>(*f->_window, runtime);
#ifdef __EMSCRIPTEN__
  f->_renderScale = std::make_unique<RenderScale>(f->_window->devicePixelRatio());
  // A hidden page pauses the game at once (its frames stop anyway, its sounds would not).
  emscripten_set_visibilitychange_callback(f.get(), false,
                                           [](int, const EmscriptenVisibilityChangeEvent* e, void* self) -> EM_BOOL {
                                             auto* frontend = static_cast<Frontend*>(self);
                                             frontend->SetPaused(e->hidden != 0, frontend->_userPaused);
                                             return false;
                                           });
  // The browser lets sound start only after the player's first gesture: the device opens then
  // (PumpEvents), not at once, where its context would be refused with a console warning.
  f->_audioWaitsForGesture = !s.offscreen;
#else
  if (!s.offscreen) runtime.Service<engine::AudioEngine>().OpenDevice();
#endif
  f->FitScreen();
  return f;
}

Frontend::~Frontend() {
#ifdef __EMSCRIPTEN__
  emscripten_set_visibilitychange_callback(nullptr, false, nullptr);
#endif
  // GL objects go before the context; the window (and SDL) last.
  _input.reset();
  _canvas.reset();
  _sprites.reset();
  _scene.reset();
  _batch.reset();
  _lines.reset();
  _atlas.reset();
  _meshes.reset();
  _textures.reset();
  _target.reset();
  if (_screenSaverOff) SDL_EnableScreenSaver();
}

int Frontend::drawnRenderers() const { return _scene->drawnRenderers(); }

void Frontend::FitScreen() {
#ifdef __EMSCRIPTEN__
  _window->SetPixelRatio(_renderScale->ratio());
#endif
  engine::Vector2 pixels = _window->drawableSize();
  int w = static_cast<int>(pixels.x), h = static_cast<int>(pixels.y);
  if (w == _width && h == _height) return;
  _width = w;
  _height = h;
  engine::Camera::SetScreenSize(w, h);
  engine::Canvas::SetScreenSize(pixels);
}

void Frontend::SetPaused(bool focus, bool user) {
  bool was = paused();
  _focusPaused = focus;
  _userPaused = user;
  if (paused() == was) return;
  _input->setPaused(paused());
  // Presses made before the pause end there; those made during it are dropped.
  if (paused()) _runtime->Service<engine::EventSystem>().CancelPointer();
  _runtime->SetPaused(paused());
  _runtime->Service<engine::AudioEngine>().SetPaused(paused());
}

bool Frontend::PumpEvents() {
  SDL_Event e;
  while (SDL_PollEvent(&e)) {
    _stale = true;
#ifdef __EMSCRIPTEN__
    if (_audioWaitsForGesture && (e.type == SDL_FINGERDOWN || e.type == SDL_MOUSEBUTTONDOWN || e.type == SDL_KEYDOWN)) {
      _audioWaitsForGesture = false;
      _runtime->Service<engine::AudioEngine>().OpenDevice();
    }
#endif
    switch (_input->Handle(e)) {
      case InputRouter::Action::Quit:
        _quit = true;
        break;
      case InputRouter::Action::Back:
        SetPaused(_focusPaused, !_userPaused);
        break;
      case InputRouter::Action::Tap:
        if (_userPaused) SetPaused(_focusPaused, false);
        break;
      case InputRouter::Action::ToggleFullscreen:
        _window->ToggleFullscreen();
        break;
      case InputRouter::Action::Pause:
        if (!_window->offscreen()) SetPaused(true, _userPaused);
        break;
      case InputRouter::Action::Resume:
        if (!_window->offscreen()) SetPaused(false, _userPaused);
        break;
      case InputRouter::Action::Resized:
        FitScreen();
        break;
      case InputRouter::Action::None:
        break;
    }
  }
  // The game's wish that the screen never sleeps (re-read: it may change at any frame).
  bool keepAwake = engine::DeviceSettings::neverSleep();
  if (keepAwake != _screenSaverOff) {
    if (keepAwake)
      SDL_DisableScreenSaver();
    else
      SDL_EnableScreenSaver();
    _screenSaverOff = keepAwake;
  }
  return !_quit;
}

void Frontend::Draw() {
  FitScreen();
  // The window's own framebuffer at the drawable's size: some drivers take a resize (F11) of
  // the window's buffers only from a viewport set on them, and the frame is copied there.
  glBindFramebuffer(GL_FRAMEBUFFER, 0);
  glViewport(0, 0, _width, _height);
#ifdef __EMSCRIPTEN__
  _target->Bind(_width, _height, _renderScale->multisample());
#else
  _target->Bind(_width, _height);
#endif
  _scene->Draw(*_runtime, _width, _height);
  _canvas->Draw(*_runtime, {static_cast<float>(_width), static_cast<float>(_height)});
  _target->Resolve();
  // Resources of objects gone this frame are released here, never in the middle of a draw.
  _meshes->Sweep();
  _textures->Sweep();
  _lines->Sweep();
}

std::array<Frontend::OverlayLine, 2> Frontend::PauseOverlayLines(float width, float height) {
  // Sized by the screen's short side, so they fit in portrait and landscape alike.
  float unit = std::min(width, height);
  float big = unit / 9, small = unit / 18;
  float above = height / 2 + unit / 14, below = height / 2 - unit / 14;
  return {{{"Paused", static_cast<int>(std::lround(big)), 0, above - 0.6f * big, width, 1.2f * big},
           {"Tap to resume", static_cast<int>(std::lround(small)), 0, below - 0.6f * small, width, 1.2f * small}}};
}

void Frontend::DrawPauseOverlay() {
  engine::Vector2 screen{static_cast<float>(_width), static_cast<float>(_height)};
  engine::Matrix4x4 toClip;
  toClip(0, 0) = 2 / screen.x;
  toClip(1, 1) = 2 / screen.y;
  toClip(0, 3) = -1;
  toClip(1, 3) = -1;
  _batch->Begin(toClip);
  engine::Vector3 corners[4] = {{0, 0, 0}, {0, screen.y, 0}, {screen.x, screen.y, 0}, {screen.x, 0, 0}};
  _batch->SetTexture(_textures->white());
  _batch->Quad(corners, 0, 0, 1, 1, {0, 0, 0, 0.55f});
  for (const OverlayLine& l : PauseOverlayLines(screen.x, screen.y)) {
    engine::TextLine line{0, 0};
    TextStyle style;
    style.fontSize = l.fontSize;
    style.alignment = engine::TextAnchor::MiddleCenter;
    DrawText(l.text, {&line, 1}, engine::Rect{l.x, l.y, l.width, l.height}, style, engine::Matrix4x4::identity(),
             *_atlas, *_batch);
  }
  _batch->Flush();
}

Picture Frontend::Capture() const { return ReadFramebuffer(_width, _height); }
void Frontend::CaptureInto(Picture& into) const { ReadFramebuffer(_width, _height, into); }

void Frontend::Present() { _window->Present(); }

bool Frontend::RunFrame(FramePacer& pacer, bool& ran) {
  ran = false;
  if (!PumpEvents() || _runtime->quitRequested()) return false;
  if (paused()) {
    // Nothing moves: the picture is drawn again only after an event (the pause itself,
    // the window uncovered or resized), and the loop sleeps until the next one.
    if (_stale) {
      Draw();
      if (_userPaused) DrawPauseOverlay();
      Present();
      _stale = false;
    }
#ifndef __EMSCRIPTEN__
    SDL_WaitEventTimeout(nullptr, 250);
#endif
    pacer.Restart();
    return true;
  }
  pacer.SetTargetRate(engine::Time::targetFrameRate());
  const double step = pacer.Wait();
  _runtime->Frame(step);
#ifdef __EMSCRIPTEN__
  // The frame's interval steers the drawing buffer's resolution (FitScreen applies it).
  _renderScale->Record(step, pacer.period());
#endif
  Draw();
  Present();
  ran = true;
  return true;
}

void Frontend::Run(int64_t frameLimit, const std::function<void(int64_t)>& afterFrame) {
  struct Loop {
    Frontend* frontend;
    int64_t frameLimit;
    const std::function<void(int64_t)>* afterFrame;
    FramePacer pacer;
    int64_t frame = 0;

    // One turn of the loop; false when it ends.
    bool Turn() {
      // A limit of 3 gives frames 0, 1 and 2; a limit of 0 runs none, and no events are pumped
      // either.
      if (frameLimit >= 0 && frame >= frameLimit) return false;
      bool ran = false;
      if (!frontend->RunFrame(pacer, ran)) return false;
      if (ran) {
        // An empty function is allowed and simply skipped.
        if (*afterFrame) (*afterFrame)(frame);
        ++frame;
      }
      return true;
    }
  };
#ifdef __EMSCRIPTEN__
  // The browser owns the loop: it calls a turn whenever the display wants a frame. The call
  // never returns to the caller, whose locals stay in place for the page's whole life.
  static Loop loop{this, frameLimit, &afterFrame, {}};
  // The 0 leaves the rate to the browser's animation frames; the 1 makes the call leave by
  // unwinding the stack, which is why `loop` is static.
  emscripten_set_main_loop_arg(
      [](void* arg) {
        if (!static_cast<Loop*>(arg)->Turn()) emscripten_cancel_main_loop();
      },
      &loop, 0, 1);
#else
  Loop loop{this, frameLimit, &afterFrame, {}};
  while (loop.Turn()) {
  }
#endif
}

}  // namespace frontend
