// The flight scene of bench_physics set in ODE, as a target to compare our step with: the same
// 12-bone rag-doll (boxes and capsules of 4 kg held by ball joints with x-y-z angle limits),
// the same 200 static boxes and 50 loose pieces from the same random numbers, the same throw,
// step (0.02 s), iterations (10, quick step), friction, error reduction, sleeping thresholds
// and stillness times; a sweep-and-prune space. Built only where ODE's package is found (bench/CMakeLists.txt).
// BM_OdeStepRagdollFlight times one step; BM_OdeRagdollFlightQuality tells how its joints hold
// over 100 flights, as BM_PhysicsRagdollFlightQuality does for ours.
#include <benchmark/benchmark.h>
#include <ode/ode.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <vector>

#include "engine/Engine.h"
#include "support/bench_main.h"

namespace {

using engine::Random;

constexpr dReal kStep = 0.02;
constexpr int kStepsPerFlight = 150;
constexpr dReal kFriction = 0.36;  // our colliders' 0.6 times 0.6, as our simulation combines them
constexpr int kMaxContacts = 4;

struct Pose {
  dBodyID body;
  dReal position[3];
};

struct Bone {
  dBodyID body;
  dJointID ball = nullptr;  // null for the hips
};

class Scene {
 public:
  explicit Scene(dReal stillnessTime = 2) {
    dInitODE2(0);
    _world = dWorldCreate();
    dWorldSetGravity(_world, 0, -9.81, 0);
    dWorldSetQuickStepNumIterations(_world, 10);
    dWorldSetERP(_world, 0.2);
    dWorldSetAutoDisableFlag(_world, 1);
    dWorldSetAutoDisableLinearThreshold(_world, 0.1);
    dWorldSetAutoDisableAngularThreshold(_world, 0.1);
    dWorldSetAutoDisableTime(_world, stillnessTime);
    dWorldSetAutoDisableSteps(_world, 0);
    dWorldSetAutoDisableAverageSamplesCount(_world, 1);
    _space = dSweepAndPruneSpaceCreate(nullptr, dSAP_AXES_XZY);  // the lane runs along x
    _contacts = dJointGroupCreate(0);
    Build();
  }
  ~Scene() {
    dJointGroupDestroy(_contacts);
    dSpaceDestroy(_space);
    dWorldDestroy(_world);
    dCloseODE();
  }
  Scene(const Scene&) = delete;
  Scene& operator=(const Scene&) = delete;

  void Step() {
    dSpaceCollide(_space, this, &Scene::Near);
    dWorldQuickStep(_world, kStep);
    dJointGroupEmpty(_contacts);
  }

  // Back to the start of a flight, as bench_physics does: the rag-doll thrown again, the
  // pieces it moved put back.
  void Reset() {
    static const dReal identity[4] = {1, 0, 0, 0};
    for (const Pose& p : _ragdoll) {
      dBodySetPosition(p.body, p.position[0], p.position[1], p.position[2]);
      dBodySetQuaternion(p.body, identity);
      dBodySetLinearVel(p.body, 24, 7, 0.5);
      dBodySetAngularVel(p.body, 0, 0, -2);
      dBodyEnable(p.body);
    }
    for (const Pose& p : _pieces) {
      const dReal* at = dBodyGetPosition(p.body);
      const dReal dx = at[0] - p.position[0], dy = at[1] - p.position[1], dz = at[2] - p.position[2];
      const dReal* q = dBodyGetQuaternion(p.body);
      const dReal turn = 2 * std::acos(std::min<dReal>(1, std::fabs(q[0]))) * 180 / M_PI;
      if (std::sqrt(dx * dx + dy * dy + dz * dz) < 0.02 && turn < 2) continue;
      dBodySetPosition(p.body, p.position[0], p.position[1], p.position[2]);
      dBodySetQuaternion(p.body, identity);
      dBodySetLinearVel(p.body, 0, 0, 0);
      dBodySetAngularVel(p.body, 0, 0, 0);
      dBodyEnable(p.body);
    }
  }

  // The widest gap between the two sides of a ball joint (metres).
  double WidestGap() const {
    double widest = 0;
    for (const Bone& b : _bones) {
      if (!b.ball) continue;
      dVector3 one, two;
      dJointGetBallAnchor(b.ball, one);
      dJointGetBallAnchor2(b.ball, two);
      const double dx = one[0] - two[0], dy = one[1] - two[1], dz = one[2] - two[2];
      widest = std::max(widest, std::sqrt(dx * dx + dy * dy + dz * dz));
    }
    return widest;
  }
  // How far the farthest angle of a limited joint is past its limit (degrees).
  double FarthestPastLimit() const {
    double farthest = 0;
    for (const Bone& b : _bones) {
      if (!b.ball) continue;
      const dJointID motor = _motors[static_cast<size_t>(&b - _bones.data())];
      const double limits[3] = {45, 30, 30};
      for (int axis = 0; axis < 3; ++axis)
        farthest = std::max(farthest, std::fabs(dJointGetAMotorAngle(motor, axis)) * 180 / M_PI - limits[axis]);
    }
    return farthest;
  }
  const dReal* HipsPosition() const { return dBodyGetPosition(_bones.front().body); }
  int Awake() const {
    int n = 0;
    for (const Pose& p : _ragdoll) n += dBodyIsEnabled(p.body);
    for (const Pose& p : _pieces) n += dBodyIsEnabled(p.body);
    return n;
  }

 private:
  static void Near(void* data, dGeomID a, dGeomID b) {
    auto* self = static_cast<Scene*>(data);
    dBodyID ba = dGeomGetBody(a), bb = dGeomGetBody(b);
    if (!ba && !bb) return;
    if (ba && bb && dAreConnectedExcluding(ba, bb, dJointTypeContact)) return;  // joined bones
    dContact contacts[kMaxContacts];
    const int n = dCollide(a, b, kMaxContacts, &contacts[0].geom, sizeof(dContact));
    for (int i = 0; i < n; ++i) {
      contacts[i].surface.mode = dContactApprox1;
      contacts[i].surface.mu = kFriction;
      dJointID c = dJointCreateContact(self->_world, self->_contacts, &contacts[i]);
      dJointAttach(c, ba, bb);
    }
  }

  dBodyID Body(const dReal* at, dReal mass, const dMass& shape) {
    dBodyID body = dBodyCreate(_world);
    dMass m = shape;
    dMassAdjust(&m, mass);
    dBodySetMass(body, &m);
    dBodySetPosition(body, at[0], at[1], at[2]);
    return body;
  }
  dBodyID BoxBone(const dReal* at, dReal x, dReal y, dReal z) {
    dMass m;
    dMassSetBoxTotal(&m, 4, x, y, z);
    dBodyID body = Body(at, 4, m);
    dGeomSetBody(dCreateBox(_space, x, y, z), body);
    return body;
  }
  // A capsule along y (direction 1) or x (direction 0), of total height `height`.
  dBodyID CapsuleBone(const dReal* at, dReal radius, dReal height, int direction) {
    const dReal length = height - 2 * radius;
    dMass m;
    dMassSetCapsuleTotal(&m, 4, direction == 0 ? 1 : 2, radius, length);
    dBodyID body = Body(at, 4, m);
    dGeomID g = dCreateCapsule(_space, radius, length);
    dGeomSetBody(g, body);
    dMatrix3 r;
    if (direction == 0)
      dRFromAxisAndAngle(r, 0, 1, 0, M_PI / 2);
    else
      dRFromAxisAndAngle(r, 1, 0, 0, M_PI / 2);
    dGeomSetOffsetRotation(g, r);
    return body;
  }
  // The bone's joint to `parent` at `anchor` (in the bone's frame, unturned at the start).
  void Join(dBodyID bone, dBodyID parent, const dReal* at, dReal ax, dReal ay, dReal az) {
    dJointID ball = dJointCreateBall(_world, nullptr);
    dJointAttach(ball, bone, parent);
    dJointSetBallAnchor(ball, at[0] + ax, at[1] + ay, at[2] + az);
    // The angles about the bone's x, the line across, and the parent's z, with the limits of
    // bench_physics's joints.
    dJointID motor = dJointCreateAMotor(_world, nullptr);
    dJointAttach(motor, bone, parent);
    dJointSetAMotorMode(motor, dAMotorEuler);
    dJointSetAMotorAxis(motor, 0, 1, 1, 0, 0);
    dJointSetAMotorAxis(motor, 2, 2, 0, 0, 1);
    dJointSetAMotorParam(motor, dParamLoStop, -45 * M_PI / 180);
    dJointSetAMotorParam(motor, dParamHiStop, 45 * M_PI / 180);
    dJointSetAMotorParam(motor, dParamLoStop2, -30 * M_PI / 180);
    dJointSetAMotorParam(motor, dParamHiStop2, 30 * M_PI / 180);
    dJointSetAMotorParam(motor, dParamLoStop3, -30 * M_PI / 180);
    dJointSetAMotorParam(motor, dParamHiStop3, 30 * M_PI / 180);
    _bones.push_back({bone, ball});
    _motors.push_back(motor);
  }
  void Add(dBodyID body, const dReal* at) {
    if (_bones.empty() || _bones.back().body != body) {
      _bones.push_back({body, nullptr});
      _motors.push_back(nullptr);
    }
    _ragdoll.push_back({body, {at[0], at[1], at[2]}});
  }

  void Build() {
    dGeomID ground = dCreateBox(_space, 260, 1, 30);
    dGeomSetPosition(ground, 100, -0.5, 0);

    const dReal hipsAt[3] = {0, 2.0, 0};
    dBodyID hips = BoxBone(hipsAt, 0.35, 0.2, 0.2);
    Add(hips, hipsAt);
    const dReal spineAt[3] = {0, 2.25, 0};
    dBodyID spine = BoxBone(spineAt, 0.33, 0.22, 0.2);
    Join(spine, hips, spineAt, 0, -0.12, 0);
    Add(spine, spineAt);
    const dReal chestAt[3] = {0, 2.5, 0};
    dBodyID chest = BoxBone(chestAt, 0.38, 0.26, 0.22);
    Join(chest, spine, chestAt, 0, -0.12, 0);
    Add(chest, chestAt);
    const dReal headAt[3] = {0, 2.85, 0};
    dBodyID head = CapsuleBone(headAt, 0.12, 0.3, 1);
    Join(head, chest, headAt, 0, -0.15, 0);
    Add(head, headAt);
    for (dReal side : {-1.0, 1.0}) {
      const dReal upperAt[3] = {side * 0.38, 2.55, 0};
      dBodyID upper = CapsuleBone(upperAt, 0.06, 0.34, 0);
      Join(upper, chest, upperAt, -side * 0.17, 0, 0);
      Add(upper, upperAt);
      const dReal foreAt[3] = {side * 0.72, 2.55, 0};
      dBodyID fore = CapsuleBone(foreAt, 0.05, 0.32, 0);
      Join(fore, upper, foreAt, -side * 0.17, 0, 0);
      Add(fore, foreAt);
      const dReal thighAt[3] = {side * 0.1, 1.65, 0};
      dBodyID thigh = CapsuleBone(thighAt, 0.08, 0.46, 1);
      Join(thigh, hips, thighAt, 0, 0.23, 0);
      Add(thigh, thighAt);
      const dReal shinAt[3] = {side * 0.1, 1.18, 0};
      dBodyID shin = CapsuleBone(shinAt, 0.07, 0.46, 1);
      Join(shin, thigh, shinAt, 0, 0.23, 0);
      Add(shin, shinAt);
    }

    // The obstacles and pieces of bench_physics, from the same random numbers in the same order.
    Random::InitState(7);
    struct Footprint {
      float x, z, radius;
    };
    std::vector<Footprint> footprints;
    for (int i = 0; i < 200; ++i) {
      const float x = 6 + static_cast<float>(i) * 0.9f;
      const float h = Random::Range(0.4f, 2.5f);
      const float z = Random::Range(-4.0f, 4.0f);
      const float sx = Random::Range(0.3f, 1.2f), sz = Random::Range(0.3f, 1.2f);
      const float yaw = Random::Range(0.0f, 90.0f);
      dGeomID o = dCreateBox(_space, sx, h, sz);
      dGeomSetPosition(o, x, h / 2, z);
      dMatrix3 r;
      dRFromAxisAndAngle(r, 0, 1, 0, yaw * M_PI / 180);
      dGeomSetRotation(o, r);
      footprints.push_back({x, z, 0.5f * std::sqrt(sx * sx + sz * sz)});
    }
    constexpr float kPieceRadius = 0.36f;
    auto clear = [&](float x, float z) {
      for (const Footprint& f : footprints)
        if ((f.x - x) * (f.x - x) + (f.z - z) * (f.z - z) <
            (f.radius + kPieceRadius + 0.05f) * (f.radius + kPieceRadius + 0.05f))
          return false;
      return true;
    };
    for (int i = 0; i < 50; ++i) {
      float x = 8 + static_cast<float>(i) * 3.1f, z = Random::Range(-1.5f, 1.5f);
      for (int attempt = 1; !clear(x, z) && attempt < 1000; ++attempt) {
        const float spread = std::min(1.5f + 0.01f * static_cast<float>(attempt), 5.0f);
        x = 8 + static_cast<float>(i) * 3.1f + Random::Range(-1.2f, 1.2f);
        z = Random::Range(-spread, spread);
      }
      if (!clear(x, z)) std::abort();
      const dReal at[3] = {x, 0.25, z};
      dMass m;
      dMassSetBoxTotal(&m, 0.5, 0.5, 0.5, 0.5);
      dBodyID body = Body(at, 0.5, m);
      dGeomSetBody(dCreateBox(_space, 0.5, 0.5, 0.5), body);
      _pieces.push_back({body, {at[0], at[1], at[2]}});
    }
    Reset();
  }

  dWorldID _world;
  dSpaceID _space;
  dJointGroupID _contacts;
  std::vector<Bone> _bones;       // the hips first
  std::vector<dJointID> _motors;  // beside _bones: each joint's angle limits
  std::vector<Pose> _ragdoll;
  std::vector<Pose> _pieces;
};

void BM_OdeStepRagdollFlight(benchmark::State& state) {
  Scene scene(static_cast<dReal>(state.range(0)) / 1000);
  int step = 0;
  auto op = [&] {
    if (++step % kStepsPerFlight == 0) scene.Reset();
    scene.Step();
  };
  for (int i = 0; i < 4 * kStepsPerFlight; ++i) op();
  for (auto _ : state) op();
  double widest = 0, sum = 0, awake = 0;
  for (int i = 0; i < kStepsPerFlight; ++i) {
    op();
    const double gap = scene.WidestGap();
    widest = std::max(widest, gap);
    sum += gap;
    awake += scene.Awake();
  }
  state.counters["awake_bodies"] = awake / kStepsPerFlight;
  state.counters["joint_gap_mm"] = sum / kStepsPerFlight * 1000;
  state.counters["joint_gap_max_mm"] = widest * 1000;
}
// The argument is the stillness time in milliseconds, as for bench_physics's flight step: its
// default, and a half second. (Pieces resting on the ground here twitch faster than the
// sleeping threshold about once a second, so only the shorter time lets them sleep.)
BENCHMARK(BM_OdeStepRagdollFlight)->ArgName("stillness_ms")->Arg(2000)->Arg(500)->Unit(benchmark::kMicrosecond);

// Over 100 whole flights: the widest joint gap of each step (mean, 99th percentile, most),
// the farthest angle past its limit (mean, 99th percentile), where the hips end.
void BM_OdeRagdollFlightQuality(benchmark::State& state) {
  Scene scene;
  const int flights = static_cast<int>(state.range(0));
  for (int i = 0; i < 4 * kStepsPerFlight; ++i) {
    if ((i + 1) % kStepsPerFlight == 0) scene.Reset();
    scene.Step();
  }
  scene.Reset();
  std::vector<double> gaps, overs;
  double endX = 0;
  double endXLeast = 1e9, endXMost = -1e9;
  for (auto _ : state) {
    for (int f = 0; f < flights; ++f) {
      for (int s = 0; s < kStepsPerFlight; ++s) {
        scene.Step();
        gaps.push_back(scene.WidestGap() * 1000);
        overs.push_back(std::max(0.0, scene.FarthestPastLimit()));
      }
      const double x = scene.HipsPosition()[0];
      endX += x;
      endXLeast = std::min(endXLeast, x);
      endXMost = std::max(endXMost, x);
      scene.Reset();
    }
  }
  auto mean = [](const std::vector<double>& v) {
    double sum = 0;
    for (double x : v) sum += x;
    return v.empty() ? 0.0 : sum / static_cast<double>(v.size());
  };
  auto percentile = [](std::vector<double> v, size_t p) {
    std::sort(v.begin(), v.end());
    return v.empty() ? 0.0 : v[v.size() * p / 100];
  };
  state.counters["joint_gap_mm"] = mean(gaps);
  state.counters["joint_gap_p99_mm"] = percentile(gaps, 99);
  state.counters["joint_gap_max_mm"] = gaps.empty() ? 0 : *std::max_element(gaps.begin(), gaps.end());
  state.counters["over_limit_deg"] = mean(overs);
  state.counters["over_limit_p99_deg"] = percentile(overs, 99);
  state.counters["hips_end_x"] = endX / (static_cast<double>(flights) * static_cast<double>(state.iterations()));
  state.counters["hips_end_x_least"] = endXLeast;
  state.counters["hips_end_x_most"] = endXMost;
}
BENCHMARK(BM_OdeRagdollFlightQuality)->ArgName("flights")->Arg(100)->Iterations(1)->Unit(benchmark::kMillisecond);

}  // namespace

THUDDER_BENCHMARK_MAIN()
