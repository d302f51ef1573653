// The frontend's share of a frame: the largest level of the content (the template with the
// most renderers, placed in the persistent scene) drawn offscreen at phone size through its
// camera, the canvases on top. Reports the CPU time of Draw (GL calls issued, not waited
// for), draw calls and GL objects created per frame (0 in the steady state), and heap
// allocations per frame.
#include <benchmark/benchmark.h>
#include <epoxy/gl.h>

#include <cstdlib>
#include <filesystem>
#include <memory>
#include <string>

#include "engine/Engine.h"
#include "engine/core/MediaDirectory.h"
#include "engine/data/AssetDatabase.h"
#include "engine/data/Instantiate.h"
#include "engine/data/Template.h"
#include "engine/render/Renderer.h"
#include "frontend/Frontend.h"
#include "support/bench_main.h"
#include "support/bench_util.h"

namespace {

using namespace engine;

const char* kLevels[] = {"Level1", "Level2", "Level3"};

void BM_FrontendDrawLargestLevel(benchmark::State& state) {
  Runtime rt;
  frontend::Frontend::Settings settings;
  settings.width = 540;
  settings.height = 960;
  settings.offscreen = true;
  std::string error;
  auto view = frontend::Frontend::Open(settings, rt, error);
  if (!view) {
    state.SkipWithError(("no GL context: " + error).c_str());
    return;
  }
  auto data = std::filesystem::temp_directory_path() / "thudder_bench_frontend";
  PersistentData::SetOverride(data);
  if (Result<std::filesystem::path> dir = PersistentData::Ensure(); !dir) {
    state.SkipWithError(dir.error().c_str());
    return;
  }
  std::filesystem::path content = std::filesystem::path(THUDDER_SOURCE_DIR) / "content";
  MediaDirectory::Set(content);
  AssetDatabase db(content);
  db.Load(rt);
  for (int i = 0; i < 30; ++i) rt.Frame(1.0 / 60);

  // The level with the most renderers, placed where the game places its levels.
  const Template* largest = nullptr;
  size_t most = 0;
  for (const char* name : kLevels)
    if (const Template* t = db.FindTemplate(name)) {
      size_t n = t->prototype() ? t->prototype()->GetComponentsInChildren<Renderer>(true).size() : 0;
      if (n > most) most = n, largest = t;
    }
  if (largest) Instantiate(*largest);
  for (int i = 0; i < 60; ++i) rt.Frame(1.0 / 60);

  view->Draw();  // first sight of every mesh and glyph
  view->stats().Reset();
  int64_t frames = 0;
  bench::MeasureWithAllocations(state, [&] {
    view->Draw();
    glFlush();
    ++frames;
  });
  glFinish();
  state.counters["renderers_in_level"] = static_cast<double>(most);
  state.counters["renderers_drawn"] = view->drawnRenderers();
  state.counters["draw_calls_per_frame"] = static_cast<double>(view->stats().drawCalls) / static_cast<double>(frames);
  state.counters["gl_objects_created_per_frame"] =
      static_cast<double>(view->stats().objectsCreated) / static_cast<double>(frames);
  std::filesystem::remove_all(data);
}
BENCHMARK(BM_FrontendDrawLargestLevel)->Unit(benchmark::kMicrosecond);

}  // namespace
THUDDER_BENCHMARK_MAIN()
