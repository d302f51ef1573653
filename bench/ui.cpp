// The UI's per-frame paths: a frame that delivers a drag movement to the input area under a
// screen of panels, and a frame of open panels with a toast drifting. Allocations per frame
// should be zero in the steady state.
#include <benchmark/benchmark.h>

#include "engine/Engine.h"
#include "engine/data/AssetDatabase.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "game/Systems/Input/CustomInput.h"
#include "game/Systems/Input/InputArea.h"
#include "game/Systems/UI/Message.h"
#include "game/Systems/UI/UIBehaviour.h"
#include "game/Systems/UI/UIState.h"
#include "game/Systems/UI/UISystem.h"
#include "support/bench_main.h"
#include "support/bench_util.h"

namespace {

using namespace engine;

// The RectTransform is handed over at creation, so the object's transform() is that rect;
// BuildScreen's static_cast relies on it.
GameObject* MakeRect(const std::string& name, Transform* parent) {
  return GameObject::Create(name, parent, std::make_unique<RectTransform>());
}

// A canvas with `panels` panels of a few images each over a full-screen input area.
GameObject* BuildScreen(int panels, CustomInput* input) {
  Canvas::SetScreenSize({1080, 1920});
  GameObject* canvas = MakeRect("Canvas", nullptr);
  canvas->AddComponent<Canvas>();
  GameObject* area = MakeRect("InputArea", canvas->transform());
  auto* r = static_cast<RectTransform*>(area->transform());
  // Anchors at opposite corners with no extra size stretch the area over its whole parent, so
  // every point of the drag falls inside it.
  r->setAnchorMin({0, 0});
  r->setAnchorMax({1, 1});
  r->setSizeDelta({0, 0});
  area->AddComponent<Image>();
  area->AddComponent<InputArea>()->_customInput = input;
  for (int p = 0; p < panels; ++p) {
    GameObject* panel = MakeRect("Panel", canvas->transform());
    // The panels come after the area among the canvas's children and so lie over it; with raycasts
    // unblocked the pointer still reaches the area beneath.
    panel->AddComponent<CanvasGroup>()->setBlocksRaycasts(false);
    GameObject* content = MakeRect("Content", panel->transform());
    for (int i = 0; i < 4; ++i) MakeRect("Image", content->transform())->AddComponent<Image>();
  }
  return canvas;
}

void BM_FrameWithDragOverInputArea(benchmark::State& state) {
  Runtime rt;
  auto* input = rt.AddAsset(std::make_unique<CustomInput>());
  BuildScreen(static_cast<int>(state.range(0)), input);
  EventSystem& es = EventSystem::Get();
  // The press and one frame come before the measurement, so the drag has begun and each operation
  // is movement alone.
  es.Press({540, 960});
  rt.Frame(1.0 / 60.0);
  float x = 540;
  bench::MeasureWithAllocations(state, [&] {
    // The pointer moves in every operation and stays within the 1080-wide screen: 540, 570 and so
    // on to 930, then back to 200, and from there up to 920 before the next jump.
    x = x > 900 ? 200 : x + 30;
    es.Move({x, 960});
    rt.Frame(1.0 / 60.0);
  });
  benchmark::DoNotOptimize(input->isDragging);
}
// One panel against eight, which is 4 against 32 panel images, shows how the frame's cost grows
// with what lies over the input area.
BENCHMARK(BM_FrameWithDragOverInputArea)->Arg(1)->Arg(8);

void BM_FrameWithOpenPanelsAndToast(benchmark::State& state) {
  Runtime rt;
  auto* sys = rt.AddAsset(std::make_unique<Orvane::Systems::UI::UISystem>());
  auto st = std::make_unique<Orvane::Systems::UI::UIState>();
  // The state gets its system while it is still owned here; after the move only the plain pointer
  // `open` is left to reach it.
  st->_system = sys;
  auto* open = rt.AddAsset(std::move(st));
  GameObject* canvas = BuildScreen(0, rt.AddAsset(std::make_unique<CustomInput>()));
  for (int p = 0; p < 6; ++p) {
    GameObject* g = MakeRect("Panel", canvas->transform());
    // The panel stays inactive until its system, states and time are set, so its activation finds
    // them filled in.
    g->SetActive(false);
    g->AddComponent<CanvasGroup>();
    MakeRect("Content", g->transform());
    auto* panel = g->AddComponent<UIBehaviour>();
    panel->uiSystem = sys;
    panel->activeStates = {open};
    panel->time = 0.3f;
    g->SetActive(true);
  }
  // The template comes from memory, so no content file is needed. Its type names resolve because
  // the benchmark's main registers the engine types before any benchmark runs.
  AssetDatabase db(ContentSource::Memory(
      {{"templates/Toast.json", R"({"transform": {"type": "RectTransform"}, "components": [{"type": "Text"}]})"}}));
  // Loading comes before FindTemplate, which looks up the name among what was loaded.
  db.LoadAssets(rt);
  GameObject* mg = MakeRect("Message", canvas->transform());
  mg->SetActive(false);
  auto* message = mg->AddComponent<Orvane::UI::Message::Message>();
  message->textTemplate = TemplateRef(db.FindTemplate("Toast"));
  message->direction = {0, 1, 0};
  message->movingSize = 100;
  mg->SetActive(true);
  LogCapture quiet;  // the toast's log line
  rt.Frame(1.0 / 60.0);
  open->Activate();
  // 30 frames of 1/60 s make 0.5 s, longer than the panels' 0.3 s, so the measured frames hold
  // only the drifting toast and panels at rest.
  for (int i = 0; i < 30; ++i) rt.Frame(1.0 / 60.0);  // transitions done
  message->ShowMessage("Toast", 1e9f);                // drifts for the whole run
  rt.Frame(1.0 / 60.0);
  bench::MeasureWithAllocations(state, [&] { rt.Frame(1.0 / 60.0); });
}
BENCHMARK(BM_FrameWithOpenPanelsAndToast);

}  // namespace

THUDDER_BENCHMARK_MAIN()
