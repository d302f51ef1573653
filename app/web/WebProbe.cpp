// What the page can ask the game in the browser build: the screen on, the save's level and
// currency, the last flight's distance, where the start, continue and "Save clip" buttons sit, the
// power meter's zone under its pointer while it swings, whether the game is paused and which music
// clip plays. The browser tests read it to know what to tap and when; a person can call
// thudderProbe() in the console.
#include <emscripten.h>

#include <fmt/format.h>

#include <string>

#include "app/PilotSceneLookup.h"
#include "engine/audio/AudioMixerGroup.h"
#include "engine/audio/AudioSource.h"
#include "engine/core/GameObject.h"
#include "engine/core/Runtime.h"
#include "engine/core/Scene.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/RectTransform.h"
#include "game/Scripts/Gameplay/PowerMeter.h"
#include "game/Systems/Audio/AudioSystem.h"
#include "game/Systems/Core/ReactiveVariables/IntVariable.h"
#include "game/Systems/UI/UIState.h"
#include "game/Systems/UI/UISystem.h"

namespace {

using Orvane::Systems::Core::ReactiveVariables::IntVariable;

int IntValue(engine::Runtime& rt, const char* name) {
  auto* v = rt.FindAsset<IntVariable>(name);
  return v ? v->Value() : 0;
}

// A shown button's centre in screen pixels (from the bottom left); null when it is not shown.
std::string ButtonAt(engine::Runtime& rt, std::string_view name) {
  engine::GameObject* g = thudder::FindActive(rt, name);
  if (!g) return "null";
  engine::Vector2 p = thudder::CentreOf(*g);
  return fmt::format("[{},{}]", p.x, p.y);
}

// The zone under the swinging meter's pointer; empty when no meter swings.
std::string MeterZone(engine::Runtime& rt) {
  for (auto& scene : rt.scenes()) {
    if (!scene->isLoaded()) continue;
    for (engine::GameObject* root : scene->rootObjects()) {
      if (!root->activeInHierarchy()) continue;
      PowerMeter* meter = root->GetComponentInChildren<PowerMeter>();
      if (!meter || meter->stopped() || !meter->pointer()) continue;
      return meter->WrapAngle(meter->pointer()->localEulerAngles().y);
    }
  }
  return {};
}

// The clip of the music that plays; empty while none does (music off, or its file not here yet).
std::string Music(engine::Runtime& rt) {
  auto* audio = rt.FindAsset<Quintel::Systems::Audio::AudioSystem>("AudioSystem");
  if (!audio) return {};
  for (auto& [clip, handle] : audio->audioSources) {
    engine::AudioSource* source = handle.get();
    engine::AudioMixerGroup* group = source ? source->outputAudioMixerGroup() : nullptr;
    if (group && group->name() == "Music" && source->isPlaying()) return clip->name();
  }
  return {};
}

}  // namespace

extern "C" EMSCRIPTEN_KEEPALIVE const char* thudder_probe() {
  static std::string text;
  if (!engine::Runtime::HasCurrent()) return "{}";
  engine::Runtime& rt = engine::Runtime::Current();
  auto* ui = rt.FindAsset<Orvane::Systems::UI::UISystem>("UISystem");
  std::string screen = ui && ui->CurrentState ? ui->CurrentState->name() : "";
  engine::Vector2 size = engine::Canvas::screenSize();
  text = fmt::format(
      R"({{"screen":"{}","level":{},"currency":{},"distance":{},"start":{},"continue":{},"saveClip":{},"zone":"{}","size":[{},{}],"paused":{},"music":"{}"}})",
      screen, IntValue(rt, "CurrentLevel"), IntValue(rt, "Currency"), IntValue(rt, "CurrentDistance"),
      ButtonAt(rt, "StartButton"), ButtonAt(rt, "ContinueButton"), ButtonAt(rt, "SaveClipButton"), MeterZone(rt),
      size.x, size.y, rt.paused(), Music(rt));
  return text.c_str();
}
