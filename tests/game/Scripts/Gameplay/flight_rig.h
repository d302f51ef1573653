#pragma once
// A level for flight tests and benchmarks, built in code: a kickable body (an animated root
// over a 12-bone rag-doll on joints), a long ground, and the flight's gameplay components.
// The body's values are the tuned defaults a content body starts from: masses by body part
// (about 60 kg), capsules and boxes of a 1.8 m figure facing +x, joints with human limits
// (knees and elbows bend about z), angular drag 0.5 on the bones, the root on the layer
// "PlayerRoot" and the bones on "Player", which do not collide with each other.
#include <memory>
#include <string>
#include <vector>

#include "engine/Engine.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/CapsuleCollider.h"
#include "engine/physics/CollisionLayer.h"
#include "engine/physics/ConfigurableJoint.h"
#include "engine/physics/Physics.h"
#include "engine/physics/Rigidbody.h"
#include "engine/physics/SphereCollider.h"
#include "game/Scripts/Gameplay/FloatUpgradeReference.h"
#include "game/Scripts/Gameplay/FloatUpgradeSystem.h"
#include "game/Scripts/Gameplay/GroundHitDetection.h"
#include "game/Scripts/Gameplay/PlayerBone.h"
#include "game/Scripts/Gameplay/PlayerKickReceiver.h"
#include "game/Scripts/Gameplay/PlayerMoveCheck.h"
#include "game/Scripts/Utils/DistanceChecker.h"
#include "game/Scripts/Utils/TimeScalingSystem.h"
#include "game/Systems/Core/ReactiveVariables/BoolVariable.h"
#include "game/Systems/Core/ReactiveVariables/FloatVariable.h"
#include "game/Systems/Core/ReactiveVariables/IntVariable.h"

namespace flight_rig {

using namespace engine;

struct FlightLevel {
  Orvane::Systems::Core::ReactiveVariables::BoolVariable* ground = nullptr;
  Orvane::Systems::Core::ReactiveVariables::IntVariable* distance = nullptr;
  Orvane::Systems::Core::ReactiveVariables::FloatVariable* progression = nullptr;
  GameObject* root = nullptr;
  Rigidbody* hips = nullptr;
  std::vector<Rigidbody*> bones;  // hips first
  PlayerKickReceiver* receiver = nullptr;
  PlayerMoveCheck* moveCheck = nullptr;
};

struct BoneSpec {
  const char* name;
  int parent;  // index in the list, -1: under the root
  Vector3 at;  // world centre, standing at the origin
  float mass;
  ColliderShape shape;
  Vector3 size;    // box size; capsule: (radius, height, direction)
  Vector3 anchor;  // joint anchor in the bone's space (towards its parent)
  float lowX, highX, limitY, limitZ;
};

// Side -1 is the body's left (negative z).
inline std::vector<BoneSpec> HumanBones() {
  using S = ColliderShape;
  std::vector<BoneSpec> b = {
      {"Hips", -1, {0, 1.0f, 0}, 10, S::Box, {0.22f, 0.2f, 0.34f}, {}, 0, 0, 0, 0},
      {"Spine", 0, {0, 1.22f, 0}, 8, S::Box, {0.2f, 0.22f, 0.32f}, {0, -0.12f, 0}, -20, 30, 15, 15},
      {"Chest", 1, {0, 1.45f, 0}, 12, S::Box, {0.22f, 0.26f, 0.38f}, {0, -0.12f, 0}, -20, 30, 15, 15},
      {"Head", 2, {0, 1.72f, 0}, 5, S::Sphere, {0.12f, 0, 0}, {0, -0.15f, 0}, -40, 40, 40, 30},
  };
  for (float side : {-1.0f, 1.0f}) {
    int chest = 2, hips = 0;
    int upperArm = static_cast<int>(b.size());
    b.push_back({side < 0 ? "UpperArm.L" : "UpperArm.R",
                 chest,
                 {0, 1.45f, side * 0.36f},
                 2.5f,
                 S::Capsule,
                 {0.06f, 0.32f, 2},
                 {0, 0, -side * 0.16f},
                 -80,
                 80,
                 60,
                 60});
    b.push_back({side < 0 ? "Forearm.L" : "Forearm.R",
                 upperArm,
                 {0, 1.45f, side * 0.68f},
                 1.5f,
                 S::Capsule,
                 {0.05f, 0.3f, 2},
                 {0, 0, -side * 0.15f},
                 -130,
                 0,
                 10,
                 10});
    int thigh = static_cast<int>(b.size());
    b.push_back({side < 0 ? "Thigh.L" : "Thigh.R",
                 hips,
                 {0, 0.7f, side * 0.1f},
                 7,
                 S::Capsule,
                 {0.08f, 0.44f, 1},
                 {0, 0.22f, 0},
                 -30,
                 90,
                 20,
                 25});
    b.push_back({side < 0 ? "Shin.L" : "Shin.R",
                 thigh,
                 {0, 0.26f, side * 0.1f},
                 4,
                 S::Capsule,
                 {0.07f, 0.44f, 1},
                 {0, 0.22f, 0},
                 -120,
                 0,
                 5,
                 5});
  }
  return b;
}

inline void AddShape(GameObject* g, ColliderShape shape, Vector3 size) {
  switch (shape) {
    case ColliderShape::Box:
      g->AddComponent<BoxCollider>()->setSize(size);
      break;
    case ColliderShape::Sphere:
      g->AddComponent<SphereCollider>()->setRadius(size.x);
      break;
    case ColliderShape::Capsule: {
      auto* c = g->AddComponent<CapsuleCollider>();
      c->setRadius(size.x);
      c->setHeight(size.y);
      c->setDirection(static_cast<int>(size.z));
      break;
    }
  }
}

// The body at `at` (its feet). Bones are kinematic until the release, as in content.
inline GameObject* BuildBody(FlightLevel& level, Vector3 at) {
  Physics& physics = Physics::Get();
  physics.layers().SetNames({"PlayerRoot", "Player"});
  physics.layers().SetCollision(1, 2, false);

  GameObject* root = GameObject::Create("Player");
  root->SetActive(false);  // fields first, then Awake collects the bodies
  root->transform()->setPosition(at);
  auto* rootBody = root->AddComponent<Rigidbody>();
  rootBody->setMass(60);
  rootBody->setConstraints(RigidbodyConstraints::FreezeRotation);
  auto* carrier = root->AddComponent<CapsuleCollider>();
  carrier->setRadius(0.3f);
  carrier->setHeight(1.8f);
  carrier->setCenter({0, 0.9f, 0});
  root->AddComponent<CollisionLayer>()->setLayer("PlayerRoot");

  std::vector<GameObject*> made;
  for (const BoneSpec& bone : HumanBones()) {
    Transform* parent = bone.parent < 0 ? root->transform() : made[static_cast<size_t>(bone.parent)]->transform();
    GameObject* g = GameObject::Create(bone.name, parent);
    g->setTag("Player");
    g->transform()->setPosition(at + bone.at);
    auto* rb = g->AddComponent<Rigidbody>();
    rb->setMass(bone.mass);
    rb->setAngularDrag(0.5f);
    rb->setIsKinematic(true);
    rb->setContinuousCollision(true);
    AddShape(g, bone.shape, bone.size);
    g->AddComponent<CollisionLayer>()->setLayer("Player");
    g->AddComponent<PlayerBone>();
    if (bone.parent >= 0) {
      auto* j = g->AddComponent<ConfigurableJoint>();
      j->setConnectedBody(made[static_cast<size_t>(bone.parent)]->GetComponent<Rigidbody>());
      j->setAnchor(bone.anchor);
      j->setAxis({0, 0, 1});
      j->setXMotion(ConfigurableJointMotion::Locked);
      j->setYMotion(ConfigurableJointMotion::Locked);
      j->setZMotion(ConfigurableJointMotion::Locked);
      j->setAngularXMotion(ConfigurableJointMotion::Limited);
      j->setAngularYMotion(ConfigurableJointMotion::Limited);
      j->setAngularZMotion(ConfigurableJointMotion::Limited);
      j->setLowAngularXLimit({bone.lowX, 0});
      j->setHighAngularXLimit({bone.highX, 0});
      j->setAngularYLimit({bone.limitY, 0});
      j->setAngularZLimit({bone.limitZ, 0});
    }
    made.push_back(g);
    level.bones.push_back(rb);
  }
  level.root = root;
  level.hips = level.bones.front();
  return root;
}

// A level along +x: the ground (1000 long), the body at the origin, the kick receiver with a
// power upgrade of `power`, the stop check on the hips and the distance from x 0 to x 100.
inline FlightLevel BuildLevel(Runtime& rt, float power = 1) {
  using namespace Orvane::Systems::Core::ReactiveVariables;
  FlightLevel level;
  level.ground = rt.AddAsset(std::make_unique<BoolVariable>());
  level.distance = rt.AddAsset(std::make_unique<IntVariable>());
  level.progression = rt.AddAsset(std::make_unique<FloatVariable>());
  auto* upgrade = rt.AddAsset(std::make_unique<FloatUpgradeSystem>());
  upgrade->SetUp(nullptr, {{power, 0}});
  auto* reference = rt.AddAsset(std::make_unique<Orvane::Thudder::Scripts::Events::FloatUpgradeReference>());
  reference->setThisRef(upgrade);
  auto* timeScaling = rt.AddAsset(std::make_unique<TimeScalingSystem>());

  GameObject* ground = GameObject::Create("Ground");
  ground->setTag("Ground");
  ground->transform()->setPosition({480, -0.5f, 0});
  ground->AddComponent<BoxCollider>()->setSize({1000, 1, 40});
  ground->AddComponent<GroundHitDetection>()->_playerHitGround = level.ground;

  GameObject* root = BuildBody(level, {0, 0, 0});
  level.receiver = root->AddComponent<PlayerKickReceiver>();
  level.receiver->_powerUpgradeReference = reference;
  level.receiver->_timeScalingSystem = timeScaling;
  root->SetActive(true);

  GameObject* logic = GameObject::Create("LevelLogic");
  logic->SetActive(false);
  level.moveCheck = logic->AddComponent<PlayerMoveCheck>();
  level.moveCheck->_playerHitGround = level.ground;
  level.moveCheck->_rb = level.hips;
  level.moveCheck->_waitForSeconds = 1;
  auto* distance = logic->AddComponent<ov_thudder::Scripts::Utils::DistanceChecker>();
  GameObject* start = GameObject::Create("Start");
  GameObject* end = GameObject::Create("End");
  end->transform()->setPosition({100, 0, 0});
  distance->_startPoint = start->transform();
  distance->_endPoint = end->transform();
  distance->_player = level.hips->transform();
  distance->_playerProgression = level.progression;
  distance->_currentDistance = level.distance;
  distance->_playerHitGround = level.ground;
  distance->_distanceMultiplier = 1;
  logic->SetActive(true);
  return level;
}

}  // namespace flight_rig
