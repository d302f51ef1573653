// Level effects in the frame. Balloons: a frame of 50 balloons on strings (each string redrawn
// by its routine) with 20 pop bursts playing. Obstacle hits: a frame in which 10 obstacles are
// hit at once, each a shattering crate with a hit particle whose dependents are a bending
// pole and a plain obstacle (the broken copies and particles are made from templates). Both
// report time and heap allocations per frame.
#include <benchmark/benchmark.h>

#include <memory>
#include <string>
#include <vector>

#include "engine/Engine.h"
#include "engine/data/AssetDatabase.h"
#include "engine/data/ContentSource.h"
#include "engine/data/FieldVisitor.h"
#include "engine/particles/ParticleSystem.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/Physics.h"
#include "engine/physics/Rigidbody.h"
#include "engine/physics/SphereCollider.h"
#include "engine/render/LineRenderer.h"
#include "engine/render/Mesh.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/SkinnedMeshRenderer.h"
#include "game/Scripts/Obstacles/Balloon.h"
#include "game/Scripts/Obstacles/BalloonGroup.h"
#include "game/Scripts/Obstacles/BalloonRope.h"
#include "game/Scripts/Obstacles/BaseObstacle.h"
#include "game/Scripts/Obstacles/BendObstacle.h"
#include "game/Scripts/Obstacles/OnHitParticle.h"
#include "game/Scripts/Obstacles/ShatteredObstacle.h"
#include "game/Systems/Core/Events/SimpleEvent.h"
#include "game/Systems/Core/Pools/ParticleSystemPool.h"
#include "game/Systems/Core/ReactiveVariables/BoolVariable.h"
#include "support/bench_main.h"
#include "support/bench_util.h"

namespace {

using namespace engine;
using Orvane::Systems::Core::Events::SimpleEvent;
using Orvane::Systems::Core::ReactiveVariables::BoolVariable;

// Sets a stored field by name, as content data does.
template <class Target, class V>
void Set(Target& target, std::string_view name, V value) {
  // The visitor is handed the fields of the target in turn and writes only the one whose name
  // matches. A name that matches none changes nothing and raises no error.
  struct Setter : FieldVisitor {
    std::string_view wanted;
    V* value;
    void Visit(std::string_view n, FieldRef f) override {
      if (n != wanted) return;
      // An asset pointer goes into an asset field through the field's own type. Every other value
      // is written through a cast to V, so V must be exactly the stored type; that is why callers
      // build a Handle or TemplateRef themselves. The constexpr test keeps setAsset out of
      // instantiations for values that are not asset pointers.
      if constexpr (std::is_pointer_v<V> && std::is_base_of_v<DataAsset, std::remove_pointer_t<V>>) {
        if (f.kind() == FieldKind::Asset) {
          f.type->setAsset(f.value, *value);
          return;
        }
      }
      *static_cast<V*>(f.value) = *value;
    }
  } setter;
  setter.wanted = name;
  setter.value = &value;
  target.VisitFields(setter);
}

// At 60 particles a second, each living 1 second, a playing burst settles at about 60 live
// particles, below its cap of 120. It loops, so it does not run out while frames are measured.
const char* kBurst = R"({"name": "Burst", "components": [{"type": "ParticleSystemRenderer"},
  {"type": "ParticleSystem", "fields": {"duration": 1, "looping": true, "playOnAwake": false,
   "rateOverTime": 60, "maxParticles": 120, "startLifetime": {"min": 1, "max": 1}}}]})";
const char* kBroken = R"({"name": "Broken", "children": [
  {"name": "A", "components": [{"type": "BoxCollider"}]}, {"name": "B", "components": [{"type": "BoxCollider"}]},
  {"name": "C", "components": [{"type": "BoxCollider"}]}, {"name": "D", "components": [{"type": "BoxCollider"}]}]})";
// All 30 particles come at time 0, which fills the cap at once.
const char* kSpark = R"({"name": "Spark", "components": [{"type": "ParticleSystemRenderer"},
  {"type": "ParticleSystem", "fields": {"duration": 0.5, "looping": false, "maxParticles": 30,
   "bursts": [{"time": 0, "count": 30}]}}]})";

// Each call builds a separate database from the strings above, so no content files are read.
std::unique_ptr<AssetDatabase> Content() {
  return std::make_unique<AssetDatabase>(ContentSource::Memory(
      {{"templates/Burst.json", kBurst}, {"templates/Broken.json", kBroken}, {"templates/Spark.json", kSpark}}));
}

// Ten bunches of five make the 50 balloons, each with its own rope. All setup happens before the
// measurement, which covers nothing but the frame.
void BM_FrameWithBalloonsAndBursts(benchmark::State& state) {
  Runtime rt;
  auto db = Content();
  auto pool = std::make_unique<ParticleSystemPool>();
  pool->setName("BalloonParticlesPool");
  pool->templateRef = TemplateRef(db->FindTemplate("Burst"));
  pool->extendAmount = 20;
  ParticleSystemPool* bursts = rt.AddAsset(std::move(pool));
  for (int bunch = 0; bunch < 10; ++bunch) {
    std::vector<Handle<Rigidbody>> bodies;
    for (int i = 0; i < 5; ++i) {
      // Balloons sit 0.4 apart and bunches start 1.2 apart, so neighbouring bunches overlap:
      // balloon 3 of bunch 0 and balloon 0 of bunch 1 are both at x = 1.2.
      Vector3 at{static_cast<float>(bunch * 3 + i) * 0.4f, 3, 0};
      GameObject* g = GameObject::Create("Balloon");
      // Kept inactive until the pool is set, so the balloon never becomes active without it. The
      // rope and the group below follow the same order.
      g->SetActive(false);
      g->transform()->setPosition(at);
      g->AddComponent<MeshRenderer>();
      auto* body = g->AddComponent<Rigidbody>();
      body->setUseGravity(false);
      g->AddComponent<SphereCollider>()->setIsTrigger(true);
      Set(*g->AddComponent<Balloon>(), "_particlesPool", bursts);
      g->SetActive(true);
      bodies.emplace_back(body);
      GameObject* rope = GameObject::Create("Rope");
      rope->SetActive(false);
      rope->transform()->setPosition({at.x, 0, 0});
      rope->AddComponent<LineRenderer>();
      Set(*rope->AddComponent<BalloonRope>(), "_balloon", Handle<Transform>(g->transform()));
      rope->SetActive(true);
    }
    GameObject* group = GameObject::Create("Bunch");
    group->SetActive(false);
    Set(*group->AddComponent<BalloonGroup>(), "_balloons", bodies);
    group->SetActive(true);
  }
  // The bursts are not handed back to the pool, so all 20 are still playing when measuring starts.
  for (int i = 0; i < 20; ++i) {
    ParticleSystem* p = bursts->GetObject();
    p->transform()->setPosition({static_cast<float>(i), 3, 0});
    p->Play();
  }
  // 120 frames are 2 seconds, twice a particle's lifetime, so the particle count is level by then.
  for (int i = 0; i < 120; ++i) rt.Frame(1.0 / 60);  // the bursts fill up
  bench::MeasureWithAllocations(state, [&] { rt.Frame(1.0 / 60); });
}
BENCHMARK(BM_FrameWithBalloonsAndBursts)->Unit(benchmark::kMicrosecond);

// Build and Clear alternate, once per measured frame, while the runtime, the shared assets and the
// player's body stay. The runtime is declared first because the members and objects made after it
// need it, and it is destroyed last.
struct HitScene {
  Runtime rt;
  std::unique_ptr<AssetDatabase> db = Content();
  BoolVariable* ground;
  SimpleEvent* hit;
  Mesh* mesh;
  GameObject* body;
  // Refilled by Build; the pointers must not be used between Clear and the next Build.
  std::vector<GameObject*> crates;

  HitScene() {
    auto g = std::make_unique<BoolVariable>();
    g->setName("PlayerHitGround");
    ground = rt.AddAsset(std::move(g));
    auto e = std::make_unique<SimpleEvent>();
    e->setName("OnObstacleHit");
    hit = rt.AddAsset(std::move(e));
    // An empty subscriber, so that raising the event has a delegate to call.
    hit->Subscribe(Delegate<>::Function([] {}));
    auto m = Mesh::CreateBox({1, 1, 1}, "Pole");
    // One offset per vertex, each 1 along z.
    m->AddBlendShape("Bent", std::vector<Vector3>(static_cast<size_t>(m->vertexCount()), Vector3(0, 0, 1)));
    mesh = rt.AddAsset(std::move(m));
    body = GameObject::Create("Torso");
    body->setTag("Player");
    body->AddComponent<Rigidbody>();
    body->AddComponent<BoxCollider>();
  }
  // Returns the obstacle still inactive: the caller sets the remaining fields and then activates
  // it.
  template <class T>
  T* Obstacle(const char* name, Vector3 at) {
    GameObject* g = GameObject::Create(name);
    g->SetActive(false);
    g->transform()->setPosition(at);
    g->AddComponent<BoxCollider>();
    T* o = g->AddComponent<T>();
    Set(*o, "_playerHitGround", ground);
    Set(*o, "_onObstacleHit", hit);
    return o;
  }
  // Crate, pole and fence stand at x = 3i, 3i + 1 and 3i + 2; for i = 2 that is 6, 7 and 8.
  void Build() {
    crates.clear();
    for (int i = 0; i < 10; ++i) {
      Vector3 at{static_cast<float>(i) * 3, 0, 0};
      auto* pole = Obstacle<BendObstacle>("Pole", at + Vector3(1, 0, 0));
      auto* renderer = pole->gameObject()->AddComponent<SkinnedMeshRenderer>();
      renderer->setMesh(mesh);
      Set(*pole, "_mesh", Handle<SkinnedMeshRenderer>(renderer));
      auto* plain = Obstacle<BaseObstacle>("Fence", at + Vector3(2, 0, 0));
      auto* crate = Obstacle<ShatteredObstacle>("Crate", at);
      // A child of the crate, so it goes with the crate when Clear destroys the roots.
      GameObject* normal = GameObject::Create("Normal", crate->transform());
      Set(*crate, "_normalObject", Handle<GameObject>(normal));
      Set(*crate, "_shatteredObjectTemplate", TemplateRef(db->FindTemplate("Broken")));
      Set(*crate, "_dependentObstacles", std::vector<Handle<ov_thudder::Scripts::Obstacles::IHitable>>{pole, plain});
      auto* particle = crate->gameObject()->AddComponent<ov_thudder::Scripts::Obstacles::OnHitParticle>();
      Set(*particle, "_particle", TemplateRef(db->FindTemplate("Spark")));
      // The crate comes last, so its dependents are already active when it is activated.
      for (auto* o : std::initializer_list<BaseObstacle*>{pole, plain, crate}) o->gameObject()->SetActive(true);
      crates.push_back(crate->gameObject());
    }
  }
  void Clear() {
    for (GameObject* root : rt.activeScene().rootObjects())
      if (root != body) Object::Destroy(root);
    // Runs a frame after the destroy calls, outside the timed part, so their cleanup is not
    // charged to the next measurement.
    rt.Frame(1.0 / 60);
  }
};

void BM_FrameWithTenObstacleHits(benchmark::State& state) {
  HitScene scene;
  Collider* part = scene.body->GetComponent<Collider>();
  uint64_t allocations = 0;
  int64_t frames = 0;
  for (auto _ : state) {
    state.PauseTiming();
    scene.Build();
    // The new objects get their first frame here, before the allocation count is read and timing
    // resumes.
    scene.rt.Frame(1.0 / 60);
    uint64_t before = bench::AllocationCount();
    state.ResumeTiming();
    // Only crates are hit directly; the pole and fence are linked through the crate's dependents.
    // Injecting the collision means the body need not be moved to each crate.
    for (GameObject* crate : scene.crates) Physics::InjectCollision(*crate->GetComponent<Collider>(), *part);
    scene.rt.Frame(1.0 / 60);
    state.PauseTiming();
    // Taken before Clear, so the difference covers just the ten hits and the frame after them.
    allocations += bench::AllocationCount() - before;
    ++frames;
    scene.Clear();
    state.ResumeTiming();
  }
  // The mean over all iterations: 600 allocations in 3 frames would report 200. With no frames it
  // reports 0 instead of dividing by zero.
  state.counters["allocs_per_frame"] =
      benchmark::Counter(frames ? static_cast<double>(allocations) / static_cast<double>(frames) : 0.0);
}
BENCHMARK(BM_FrameWithTenObstacleHits)->Unit(benchmark::kMicrosecond);

}  // namespace

THUDDER_BENCHMARK_MAIN()
