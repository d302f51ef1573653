// Video decoding: one clip frame decoded and converted into a 256 × 256 target per
// operation, reading a clip's header, and starting a clip (open + first frame).
#include <benchmark/benchmark.h>

#include <filesystem>
#include <memory>
#include <string>

#include "engine/Engine.h"
#include "engine/render/RenderTexture.h"
#include "engine/video/VideoClip.h"
#include "engine/video/VideoPlayer.h"
#include "support/bench_main.h"
#include "support/bench_util.h"

namespace {

// The clips sit in the source tree, beside this file's directory.
const std::string kClip =
    (std::filesystem::path(__FILE__).parent_path().parent_path() / "content/clips/head_1.webm").string();

// A looping player stepped by one clip frame (1/24 s) per operation: every operation decodes
// exactly one frame and converts it into the target (the loop's rewind included once in 24).
void BM_DecodeFramePlayer(benchmark::State& state) {
  engine::Runtime rt;
  auto* clip = rt.AddAsset(std::make_unique<engine::VideoClip>("head", kClip));
  auto* player = engine::GameObject::Create("picture")->AddComponent<engine::VideoPlayer>();
  player->setClip(clip);
  player->setTargetTexture(engine::RenderTexture::Create(256, 256, 16));
  player->setLooping(true);
  player->Play();
  bench::MeasureWithAllocations(state, [&] { rt.Frame(1.0 / 24.0); });
  benchmark::DoNotOptimize(player->frame());
}
BENCHMARK(BM_DecodeFramePlayer);

void BM_ProbeClip(benchmark::State& state) {
  for (auto _ : state) {
    engine::VideoClip clip("head", kClip);
    benchmark::DoNotOptimize(clip.length());
  }
}
BENCHMARK(BM_ProbeClip);

// What a hit video costs when it starts: opening the file and showing frame 0.
void BM_StartClip(benchmark::State& state) {
  engine::Runtime rt;
  auto* clip = rt.AddAsset(std::make_unique<engine::VideoClip>("head", kClip));
  clip->Load();
  auto target = engine::RenderTexture::Create(256, 256, 16);
  for (auto _ : state) {
    engine::VideoPlayer player;  // a fresh player opens the file each time
    player.setClip(clip);
    player.setTargetTexture(target);
    player.Play();
    benchmark::DoNotOptimize(player.frame());
  }
}
BENCHMARK(BM_StartClip);

}  // namespace

THUDDER_BENCHMARK_MAIN()
