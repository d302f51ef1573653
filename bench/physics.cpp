// One physics step of a flight: a 12-bone rag-doll (capsules and boxes held by joints) thrown
// down a lane of 200 static boxes and 50 loose dynamic pieces, with every contact reported to a
// listening component. Reports the time per step and the heap allocations per step, both our
// own (operator new) and the simulation library's (its aligned allocator). A second benchmark
// tells how the flights look over many of them (joint gaps, angles past their limits, where
// the hips end), to compare two builds by more than one flight.
#include <benchmark/benchmark.h>

#include <LinearMath/btAlignedAllocator.h>
#include <btBulletDynamicsCommon.h>

#include <algorithm>
#include <atomic>
#include <cmath>
#include <cstdlib>
#include <vector>

#include "engine/Engine.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/CapsuleCollider.h"
#include "engine/physics/ConfigurableJoint.h"
#include "engine/physics/Physics.h"
#include "engine/physics/Rigidbody.h"
#include "engine/physics/SphereCollider.h"
#include "support/bench_main.h"
#include "support/bench_util.h"

namespace {

using namespace engine;

std::atomic<uint64_t> g_bulletAllocations{0};
void* CountingAlloc(size_t size) {
  g_bulletAllocations.fetch_add(1, std::memory_order_relaxed);
  return std::malloc(size);
}
void CountingFree(void* p) { std::free(p); }

struct HitCounter : Behaviour {
  int hits = 0;
  void OnCollisionEnter(const Collision&) override { ++hits; }
};

constexpr float kStep = 0.02f;
constexpr int kStepsPerFlight = 150;

struct Pose {
  Transform* t;
  Vector3 position;
  Quaternion rotation;
  Rigidbody* body;
};

struct Scene {
  std::vector<Pose> ragdoll;  // parents first
  std::vector<Pose> pieces;
  HitCounter* counter = nullptr;
  Vector3 launch{24, 7, 0.5f};

  GameObject* Bone(const char* name, Transform* parent, Vector3 world, Rigidbody* connectTo, Vector3 anchor) {
    GameObject* g = GameObject::Create(name, parent);
    g->transform()->setPosition(world);
    auto* rb = g->AddComponent<Rigidbody>();
    rb->setMass(4);
    if (connectTo) {
      auto* j = g->AddComponent<ConfigurableJoint>();
      j->setConnectedBody(connectTo);
      j->setAnchor(anchor);
      j->setXMotion(ConfigurableJointMotion::Locked);
      j->setYMotion(ConfigurableJointMotion::Locked);
      j->setZMotion(ConfigurableJointMotion::Locked);
      j->setAngularXMotion(ConfigurableJointMotion::Limited);
      j->setAngularYMotion(ConfigurableJointMotion::Limited);
      j->setAngularZMotion(ConfigurableJointMotion::Limited);
      j->setLowAngularXLimit({-45, 0});
      j->setHighAngularXLimit({45, 0});
      j->setAngularYLimit({30, 0});
      j->setAngularZLimit({30, 0});
    }
    ragdoll.push_back({g->transform(), world, Quaternion::identity(), rb});
    return g;
  }
  static void Capsule(GameObject* g, float radius, float height, int direction) {
    auto* c = g->AddComponent<CapsuleCollider>();
    c->setRadius(radius);
    c->setHeight(height);
    c->setDirection(direction);
  }
  static void Box(GameObject* g, Vector3 size) { g->AddComponent<BoxCollider>()->setSize(size); }

  void Build() {
    GameObject* ground = GameObject::Create("Ground");
    ground->transform()->setPosition({100, -0.5f, 0});
    ground->AddComponent<BoxCollider>()->setSize({260, 1, 30});
    counter = ground->AddComponent<HitCounter>();

    // The rag-doll, nested like a rig: hips > spine > chest > head and arms; hips > legs.
    GameObject* hips = Bone("hips", nullptr, {0, 2.0f, 0}, nullptr, {});
    Box(hips, {0.35f, 0.2f, 0.2f});
    Rigidbody* hipsRb = hips->GetComponent<Rigidbody>();
    GameObject* spine = Bone("spine", hips->transform(), {0, 2.25f, 0}, hipsRb, {0, -0.12f, 0});
    Box(spine, {0.33f, 0.22f, 0.2f});
    GameObject* chest =
        Bone("chest", spine->transform(), {0, 2.5f, 0}, spine->GetComponent<Rigidbody>(), {0, -0.12f, 0});
    Box(chest, {0.38f, 0.26f, 0.22f});
    Rigidbody* chestRb = chest->GetComponent<Rigidbody>();
    GameObject* head = Bone("head", chest->transform(), {0, 2.85f, 0}, chestRb, {0, -0.15f, 0});
    Capsule(head, 0.12f, 0.3f, 1);
    for (float side : {-1.0f, 1.0f}) {
      GameObject* upper =
          Bone("upperArm", chest->transform(), {side * 0.38f, 2.55f, 0}, chestRb, {-side * 0.17f, 0, 0});
      Capsule(upper, 0.06f, 0.34f, 0);
      GameObject* fore = Bone("forearm", upper->transform(), {side * 0.72f, 2.55f, 0}, upper->GetComponent<Rigidbody>(),
                              {-side * 0.17f, 0, 0});
      Capsule(fore, 0.05f, 0.32f, 0);
      GameObject* thigh = Bone("thigh", hips->transform(), {side * 0.1f, 1.65f, 0}, hipsRb, {0, 0.23f, 0});
      Capsule(thigh, 0.08f, 0.46f, 1);
      GameObject* shin =
          Bone("shin", thigh->transform(), {side * 0.1f, 1.18f, 0}, thigh->GetComponent<Rigidbody>(), {0, 0.23f, 0});
      Capsule(shin, 0.07f, 0.46f, 1);
    }

    // 200 static obstacles along the lane and 50 loose pieces resting among them, each piece
    // placed clear of every obstacle (footprints compared as circles around their centres).
    Random::InitState(7);
    struct Footprint {
      float x, z, radius;
    };
    std::vector<Footprint> footprints;
    for (int i = 0; i < 200; ++i) {
      GameObject* o = GameObject::Create("Obstacle");
      float x = 6 + i * 0.9f;
      float h = Random::Range(0.4f, 2.5f);
      float z = Random::Range(-4.0f, 4.0f);
      Vector3 size{Random::Range(0.3f, 1.2f), h, Random::Range(0.3f, 1.2f)};
      o->transform()->setPosition({x, h / 2, z});
      o->transform()->setEulerAngles({0, Random::Range(0.0f, 90.0f), 0});
      Box(o, size);
      footprints.push_back({x, z, 0.5f * std::sqrt(size.x * size.x + size.z * size.z)});
    }
    constexpr float kPieceRadius = 0.36f;  // half the diagonal of the piece's footprint
    auto clear = [&](float x, float z) {
      for (const Footprint& f : footprints)
        if ((f.x - x) * (f.x - x) + (f.z - z) * (f.z - z) <
            (f.radius + kPieceRadius + 0.05f) * (f.radius + kPieceRadius + 0.05f))
          return false;
      return true;
    };
    for (int i = 0; i < 50; ++i) {
      GameObject* p = GameObject::Create("Piece");
      Vector3 at{8 + i * 3.1f, 0.25f, Random::Range(-1.5f, 1.5f)};
      // Further from the lane's middle and along it until the spot is free.
      for (int attempt = 1; !clear(at.x, at.z) && attempt < 1000; ++attempt) {
        float spread = std::min(1.5f + 0.01f * static_cast<float>(attempt), 5.0f);
        at.x = 8 + i * 3.1f + Random::Range(-1.2f, 1.2f);
        at.z = Random::Range(-spread, spread);
      }
      if (!clear(at.x, at.z)) std::abort();  // the scene would not measure what it says
      p->transform()->setPosition(at);
      auto* rb = p->AddComponent<Rigidbody>();
      rb->setMass(0.5f);
      Box(p, {0.5f, 0.5f, 0.5f});
      pieces.push_back({p->transform(), at, Quaternion::identity(), rb});
    }
    Reset();
  }

  // Back to the start of a flight: the rag-doll thrown again, the pieces it moved back in place.
  // The pieces it did not reach have only settled where they lie and are left to sleep.
  void Reset() {
    for (Pose& p : ragdoll) {
      p.t->SetPositionAndRotation(p.position, p.rotation);
      p.body->setVelocity(launch);
      p.body->setAngularVelocity({0, 0, -2});
    }
    for (Pose& p : pieces) {
      if (Vector3::Distance(p.t->position(), p.position) < 0.02f && Quaternion::Angle(p.t->rotation(), p.rotation) < 2)
        continue;
      p.t->SetPositionAndRotation(p.position, p.rotation);
      p.body->setVelocity({});
      p.body->setAngularVelocity({});
    }
  }
};

// The gap between a bone's joint anchor and the same point on the connected bone (0 for the
// bone without a joint).
float JointGap(const Pose& p) {
  auto* j = p.t->gameObject()->GetComponent<ConfigurableJoint>();
  if (!j || !j->connectedBody()) return 0;
  Vector3 own = p.t->TransformPoint(j->anchor());
  Vector3 other = j->connectedBody()->transform()->TransformPoint(j->connectedAnchor());
  return Vector3::Distance(own, other);
}

void BM_PhysicsStepRagdollFlight(benchmark::State& state) {
  btAlignedAllocSetCustom(CountingAlloc, CountingFree);
  Runtime rt;
  Physics& physics = Physics::Get();
  physics.setStillnessTime(static_cast<float>(state.range(0)) / 1000);
  physics.setContactIterations(static_cast<int>(state.range(1)));
  Scene scene;
  scene.Build();
  // Settle the pieces and grow the simulation's caches over a few whole flights first.
  int step = 0;
  Vector3 hipsAtEnd;  // where the last flight left the hips
  auto op = [&] {
    if (++step % kStepsPerFlight == 0) {
      hipsAtEnd = scene.ragdoll.front().t->position();
      scene.Reset();
    }
    physics.FixedStep(kStep);
  };
  for (int i = 0; i < 4 * kStepsPerFlight; ++i) op();
  uint64_t bulletBefore = g_bulletAllocations.load();
  int64_t steps = 0;
  bench::MeasureWithAllocations(state, [&] {
    op();
    ++steps;
  });
  uint64_t bulletAfter = g_bulletAllocations.load();
  state.counters["bullet_allocs_per_op"] =
      benchmark::Counter(steps ? static_cast<double>(bulletAfter - bulletBefore) / static_cast<double>(steps) : 0.0);
  state.counters["hits_per_flight"] =
      benchmark::Counter(static_cast<double>(scene.counter->hits) * kStepsPerFlight / static_cast<double>(step));
  // Over one more flight: bodies awake after a step, and the widest gap a joint opens in a
  // step, on average and at most (how stiff the joints hold).
  int64_t awake = 0;
  float widest = 0, sumOfWidest = 0;
  for (int i = 0; i < kStepsPerFlight; ++i) {
    op();
    float stretch = 0;
    for (const Pose& p : scene.ragdoll) {
      awake += p.body->IsSleeping() ? 0 : 1;
      stretch = std::max(stretch, JointGap(p));
    }
    for (const Pose& p : scene.pieces) awake += p.body->IsSleeping() ? 0 : 1;
    widest = std::max(widest, stretch);
    sumOfWidest += stretch;
  }
  state.counters["awake_bodies"] = static_cast<double>(awake) / kStepsPerFlight;
  state.counters["joint_gap_mm"] = sumOfWidest / kStepsPerFlight * 1000;
  state.counters["joint_gap_max_mm"] = widest * 1000;
  state.counters["hips_end_x"] = hipsAtEnd.x;
  state.counters["hips_end_z"] = hipsAtEnd.z;
  state.counters["bodies"] = physics.bodyCount();
  state.counters["joints"] = physics.holdingJointCount();
  state.counters["joint_iterations"] = physics.jointIterations();
}
// The arguments are the stillness time in milliseconds and the contact iterations: the
// defaults, a game-like half second, and fewer contact iterations (the joints keep theirs).
BENCHMARK(BM_PhysicsStepRagdollFlight)
    ->ArgNames({"stillness_ms", "contact_iterations"})
    ->Args({2000, 10})
    ->Args({500, 10})
    ->Args({2000, 6})
    ->Unit(benchmark::kMicrosecond);

// How the flights look, over many whole ones from the same start (the time is not the point):
// the widest joint gap of each step (mean, 99th percentile, most), how far the farthest angle
// of each step is past its limit (mean, 99th percentile, in the joints' x-y-z angles), and
// where the hips end (mean, least and most x; mean z), bodies awake after a step. The counters
// of the timed benchmark cover one flight from wherever its timing stopped; these compare two
// builds more steadily.
void BM_PhysicsRagdollFlightQuality(benchmark::State& state) {
  Runtime rt;
  Physics& physics = Physics::Get();
  Scene scene;
  scene.Build();
  const int flights = static_cast<int>(state.range(0));
  for (int i = 0; i < 4 * kStepsPerFlight; ++i) {
    if ((i + 1) % kStepsPerFlight == 0) scene.Reset();
    physics.FixedStep(kStep);
  }
  scene.Reset();
  std::vector<float> gaps, overs;
  double endX = 0, endZ = 0, awake = 0;
  float endXLeast = 1e9f, endXMost = -1e9f;
  for (auto _ : state) {
    for (int f = 0; f < flights; ++f) {
      for (int s = 0; s < kStepsPerFlight; ++s) {
        physics.FixedStep(kStep);
        float stretch = 0, over = 0;
        for (const Pose& p : scene.pieces) awake += p.body->IsSleeping() ? 0 : 1;
        for (const Pose& p : scene.ragdoll) {
          awake += p.body->IsSleeping() ? 0 : 1;
          auto* j = p.t->gameObject()->GetComponent<ConfigurableJoint>();
          if (!j || !j->connectedBody()) continue;
          Transform* connected = j->connectedBody()->transform();
          stretch = std::max(stretch, JointGap(p));
          // The bones start unturned with the joints' default axes: the joint frames are the
          // bones' own, and the angles those of the bone's turn from its parent.
          Quaternion rel = Quaternion::Inverse(connected->rotation()) * p.t->rotation();
          btVector3 angles;
          btGeneric6DofSpring2Constraint::matrixToEulerXYZ(btMatrix3x3(btQuaternion(rel.x, rel.y, rel.z, rel.w)),
                                                           angles);
          const float lo[3] = {j->lowAngularXLimit().limit, -j->angularYLimit().limit, -j->angularZLimit().limit};
          const float hi[3] = {j->highAngularXLimit().limit, j->angularYLimit().limit, j->angularZLimit().limit};
          for (int k = 0; k < 3; ++k) {
            const float a = angles[k] * Mathf::Rad2Deg;
            over = std::max(over, std::max(lo[k] - a, a - hi[k]));
          }
        }
        gaps.push_back(stretch * 1000);
        overs.push_back(over);
      }
      Vector3 end = scene.ragdoll.front().t->position();
      endX += end.x;
      endZ += end.z;
      endXLeast = std::min(endXLeast, end.x);
      endXMost = std::max(endXMost, end.x);
      scene.Reset();
    }
  }
  auto mean = [](const std::vector<float>& v) {
    double sum = 0;
    for (float x : v) sum += x;
    return v.empty() ? 0.0 : sum / static_cast<double>(v.size());
  };
  auto percentile = [](std::vector<float> v, int p) {
    std::sort(v.begin(), v.end());
    return v.empty() ? 0.0f : v[v.size() * p / 100];
  };
  const double n = static_cast<double>(flights) * static_cast<double>(state.iterations());
  state.counters["joint_gap_mm"] = mean(gaps);
  state.counters["joint_gap_p99_mm"] = percentile(gaps, 99);
  state.counters["joint_gap_max_mm"] = gaps.empty() ? 0 : *std::max_element(gaps.begin(), gaps.end());
  state.counters["over_limit_deg"] = mean(overs);
  state.counters["over_limit_p99_deg"] = percentile(overs, 99);
  state.counters["hips_end_x"] = endX / n;
  state.counters["hips_end_x_least"] = endXLeast;
  state.counters["hips_end_x_most"] = endXMost;
  state.counters["hips_end_z"] = endZ / n;
  state.counters["awake_bodies"] = awake / static_cast<double>(gaps.size());
}
// 100 flights of 150 steps.
BENCHMARK(BM_PhysicsRagdollFlightQuality)->ArgName("flights")->Arg(100)->Iterations(1)->Unit(benchmark::kMillisecond);

}  // namespace

THUDDER_BENCHMARK_MAIN()
