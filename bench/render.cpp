// Presentation models in one frame: particle systems at their steady particle count, a camera
// brain that keeps blending between virtual cameras (one with follow zoom), an animator
// cross-fading, a skinned mesh deformed on demand, and a visibility pass like the frontend's.
#include <benchmark/benchmark.h>

#include <memory>
#include <vector>

#include "engine/Engine.h"
#include "engine/animation/AnimationClip.h"
#include "engine/animation/Animator.h"
#include "engine/animation/AnimatorController.h"
#include "engine/camera/Camera.h"
#include "engine/camera/CameraBrain.h"
#include "engine/camera/FollowZoom.h"
#include "engine/camera/VirtualCamera.h"
#include "engine/particles/ParticleSystem.h"
#include "engine/particles/ParticleSystemRenderer.h"
#include "engine/render/Mesh.h"
#include "engine/render/SkinnedMeshRenderer.h"
#include "support/bench_main.h"
#include "support/bench_util.h"

namespace {

using namespace engine;

constexpr double kStep = 1.0 / 60.0;

// `count` looping systems that settle at `perSystem` live particles (rate × lifetime).
std::vector<ParticleSystem*> MakeParticles(int count, int perSystem) {
  std::vector<ParticleSystem*> out;
  for (int i = 0; i < count; ++i) {
    GameObject* g = GameObject::CreateDetached("Fx");
    auto* ps = g->AddComponent<ParticleSystem>();
    g->AddComponent<ParticleSystemRenderer>();
    auto& s = ps->settings();
    s.looping = true;
    s.duration = 1;
    // Both ends of the range are equal, so each particle lives exactly two seconds and the rate
    // below is half the wanted count: for 200 particles, 100 a second times 2 s.
    s.startLifetime = {2, 2};
    s.rateOverTime = static_cast<float>(perSystem) / 2;
    // The cap equals rate times lifetime, which leaves no headroom for the burst below.
    s.maxParticles = perSystem;
    s.gravityModifier = 1;
    s.simulationSpace = ParticleSimulationSpace::World;
    s.startSpeed = {2, 6};
    s.bursts = {{0.5f, 10, 1, 0.01f}};
    g->transform()->setPosition({static_cast<float>(i) * 3, 0, 20});
    g->transform()->SetParent(nullptr, false);
    out.push_back(ps);
  }
  return out;
}

// 300 frames of a sixtieth are five seconds of game time, well past the two-second lifetime, so
// births and deaths balance before anything is measured.
void Settle(Runtime& rt) {
  for (int i = 0; i < 300; ++i) rt.Frame(kStep);
}

void BM_ParticleSystems(benchmark::State& state) {
  Runtime rt;
  auto systems = MakeParticles(static_cast<int>(state.range(0)), static_cast<int>(state.range(1)));
  Settle(rt);
  bench::MeasureWithAllocations(state, [&] { rt.Frame(kStep); });
  // Counted once, after the measured frames, to show the load the timing stands for: 20 systems of
  // 200 make about 4000.
  int live = 0;
  for (auto* ps : systems) live += ps->particleCount();
  state.counters["particles"] = live;
}
BENCHMARK(BM_ParticleSystems)->Args({20, 200})->Unit(benchmark::kMicrosecond);

void BM_PresentationFrame(benchmark::State& state) {
  Runtime rt;
  Camera::SetScreenSize(1080, 1920);
  auto systems = MakeParticles(20, 200);

  GameObject* body = GameObject::Create("Body");
  GameObject* camObject = GameObject::Create("Main Camera");
  auto* camera = camObject->AddComponent<Camera>();
  auto* brain = camObject->AddComponent<CameraBrain>();
  brain->setDefaultBlend({CameraBlendStyle::EaseInOut, 1});
  auto* gameplay = GameObject::Create("Gameplay")->AddComponent<VirtualCamera>();
  gameplay->setFollow(body->transform());
  gameplay->setLookAt(body->transform());
  gameplay->gameObject()->AddComponent<FollowZoom>()->setWidth(50);
  auto* kick = GameObject::Create("Kick")->AddComponent<VirtualCamera>();
  // This camera is given no follow or look-at target, so each blend runs between a moving view and
  // a fixed one.
  kick->transform()->setPosition({0, 5, -15});

  // A rig of ten bones in a chain, with an idle loop and a kick to cross-fade between.
  auto idle = std::make_unique<AnimationClip>("Idle", true);
  auto swing = std::make_unique<AnimationClip>("Kick");
  std::string path;
  Transform* parent = body->transform();
  for (int i = 0; i < 10; ++i) {
    std::string bone = "Bone" + std::to_string(i);
    // Keys address a bone by its path below the body, so the path grows with the chain: "Bone0",
    // then "Bone0/Bone1". It must match the parenting on the next line.
    path += (i ? "/" : "") + bone;
    parent = GameObject::Create(bone, parent)->transform();
    idle->AddRotationKey(path, 0, {0, 0, 0});
    idle->AddRotationKey(path, 1, {10, 0, 0});
    swing->AddPositionKey(path, 0, {0, 0.3f, 0});
    swing->AddPositionKey(path, 0.5f, {0, 0.4f, 0.1f});
    swing->AddRotationKey(path, 0, {0, 0, 0});
    swing->AddRotationKey(path, 0.5f, {60, 0, 0});
  }
  auto ctrl = std::make_unique<AnimatorController>("Body");
  ctrl->AddState("Idle", rt.AddAsset(std::move(idle)));
  ctrl->AddState("Kick", rt.AddAsset(std::move(swing)));
  auto* animator = body->AddComponent<Animator>();
  animator->setController(rt.AddAsset(std::move(ctrl)));

  Mesh* mesh = rt.AddAsset(Mesh::CreateCylinder(0.5f, 4, 32, "Pole"));
  std::vector<Vector3> bend;
  // One offset per vertex, in the mesh's own order. It grows with the square of the height: a
  // vertex at y = 2 moves 0.8 along x, one at y = 0 stays.
  for (Vector3 v : mesh->vertices()) bend.emplace_back(v.y * v.y * 0.2f, 0, 0);
  mesh->AddBlendShape("Bent", std::move(bend));
  auto* pole = GameObject::Create("Pole")->AddComponent<SkinnedMeshRenderer>();
  pole->setMesh(mesh);

  // Captured by reference and never reset, so the warm-up and the measured frames form one
  // continuous sequence.
  int frame = 0;
  auto step = [&] {
    ++frame;
    // Moves 0.1 per frame up to x = 59.9, then jumps back to 0 on every 600th frame.
    body->transform()->setPosition({static_cast<float>(frame % 600) * 0.1f, 2, 0});
    // Switch the live camera every 40 frames, inside the one-second blend: always blending.
    if (frame % 40 == 0) gameplay->setPriority(gameplay->priority() == 20 ? 5 : 20);
    // Frame 25 fades to the kick, frame 50 back to idle, and so on. A fade lasts 12 frames of the
    // 25, so frames with and without one are both in the measurement.
    if (frame % 25 == 0) animator->CrossFadeInFixedTime(frame % 50 ? "Kick" : "Idle", 0.2f);
    // The weight changes every frame, so the vertices read below differ from those of the frame
    // before.
    pole->SetBlendShapeWeight(0, static_cast<float>(frame % 100));
    rt.Frame(kStep);
    // What the frontend reads to draw.
    int visible = 0;
    for (auto* ps : systems) visible += camera->IsVisible(*ps->particleRenderer());
    visible += camera->IsVisible(*pole);
    benchmark::DoNotOptimize(pole->deformedVertices().data());
    benchmark::DoNotOptimize(visible);
  };
  // Warms up with the full step rather than Settle, so the camera switches, fades and deformation
  // are under way too.
  for (int i = 0; i < 300; ++i) step();
  bench::MeasureWithAllocations(state, step);
  state.counters["blending"] = brain->isBlending();
  // A snapshot of the last frame: the priority flips every 40 frames, so this value depends on how
  // many frames were run.
  state.counters["live_is_gameplay"] = brain->activeVirtualCamera() == gameplay;
}
BENCHMARK(BM_PresentationFrame)->Unit(benchmark::kMicrosecond);

}  // namespace

THUDDER_BENCHMARK_MAIN()
