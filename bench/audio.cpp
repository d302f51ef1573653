// The audio engine's per-frame sync and a source restart, with allocations per operation.
#include <benchmark/benchmark.h>

#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "engine/Engine.h"
#include "engine/audio/AudioEngine.h"
#include "engine/audio/AudioMixer.h"
#include "engine/audio/AudioSource.h"
#include "engine/data/FieldVisitor.h"
#include "support/bench_main.h"
#include "support/bench_util.h"

namespace {

void BM_FrameWithPlayingSources(benchmark::State& state) {
  engine::Runtime rt;
  engine::AudioMixer mixer;
  engine::AudioMixerGroup* sfx = mixer.AddGroup("SFX");
  engine::AudioMixerGroup* crowd = mixer.AddGroup("Crowd", sfx);
  auto clip = engine::AudioClip::Create("c", std::vector<float>(44100, 0.0f), 1, 44100);
  for (int i = 0; i < state.range(0); ++i) {
    auto* s = engine::GameObject::Create("s")->AddComponent<engine::AudioSource>();
    s->setClip(clip.get());
    s->setLoop(true);
    s->setOutputAudioMixerGroup(i % 2 ? crowd : sfx);
    s->Play();
  }
  float gain = 1.0f;
  bench::MeasureWithAllocations(state, [&] {
    gain = gain > 0.5f ? gain * 0.999f : 1.0f;  // a fading group: every voice's gain changes
    sfx->setGain(gain);
    rt.Frame(1.0 / 60.0);
  });
}
BENCHMARK(BM_FrameWithPlayingSources)->Arg(32)->Arg(256);

// Sources whose stored output group names no group of their mixer (a data fault): they play
// straight to the output, and the frame must not search the mixer again for them.
void BM_FrameWithSourcesOnAMissingGroup(benchmark::State& state) {
  engine::Runtime rt;
  engine::AudioMixer mixer;
  mixer.AddGroup("SFX");
  auto clip = engine::AudioClip::Create("c", std::vector<float>(44100, 0.0f), 1, 44100);
  engine::AudioSource* tmpl = engine::GameObject::Create("template")->AddComponent<engine::AudioSource>();
  tmpl->setOutputAudioMixerGroup(mixer.masterGroup());
  for (int i = 0; i < state.range(0); ++i) {
    auto* s = engine::GameObject::Create("s")->AddComponent<engine::AudioSource>();
    s->CopySettingsFrom(*tmpl);
    s->setClip(clip.get());
    s->setLoop(true);
    s->Play();
  }
  // Point every source's stored path at a group the mixer lacks.
  struct Retarget : engine::FieldVisitor {
    void Visit(std::string_view name, engine::FieldRef field) override {
      if (name == "outputGroup") *static_cast<std::string*>(field.value) = "Missing";
    }
  } retarget;
  for (engine::GameObject* root : rt.activeScene().rootObjects())
    if (auto* s = root->GetComponent<engine::AudioSource>(); s && s != tmpl) s->VisitFields(retarget);
  bench::MeasureWithAllocations(state, [&] { rt.Frame(1.0 / 60.0); });
}
BENCHMARK(BM_FrameWithSourcesOnAMissingGroup)->Arg(32);

void BM_RestartSource(benchmark::State& state) {
  engine::Runtime rt;
  auto clip = engine::AudioClip::Create("c", std::vector<float>(44100, 0.0f), 1, 44100);
  auto* s = engine::GameObject::Create("s")->AddComponent<engine::AudioSource>();
  s->setClip(clip.get());
  bench::MeasureWithAllocations(state, [&] {
    s->setVolume(0.8f);
    s->setPitch(1.1f);
    s->Play();
  });
  benchmark::DoNotOptimize(s->isPlaying());
}
BENCHMARK(BM_RestartSource);

}  // namespace

THUDDER_BENCHMARK_MAIN()
