#pragma once
// The simulation behind Physics: Bullet objects for our bodies, colliders and joints.
// Only the physics sources include this header; game code never sees Bullet types.
#ifndef ENGINE_MODULE_PHYSICS
#error "engine/physics/internal/ is private to the physics module; use the headers in engine/physics/"
#endif
#include <btBulletDynamicsCommon.h>

#include <cstdint>
#include <memory>
#include <vector>

#include "engine/core/Assert.h"
#include "engine/core/Object.h"
#include "engine/math/Quaternion.h"
#include "engine/math/Vector3.h"
#include "engine/physics/Collision.h"
#include "engine/physics/CollisionLayers.h"
#include "engine/physics/internal/BallJoint.h"
#include "engine/physics/internal/Broadphase.h"
#include "engine/physics/internal/CapsuleBoxAlgorithm.h"
#include "engine/physics/internal/ConstraintSolver.h"
#include "engine/physics/internal/PairSet.h"

namespace engine {
class Collider;
class CollisionLayer;
class ConfigurableJoint;
class Rigidbody;
class Transform;
struct RaycastHit;
}  // namespace engine

namespace engine::physics_detail {

inline btVector3 ToBt(Vector3 v) { return {v.x, v.y, v.z}; }
inline Vector3 FromBt(const btVector3& v) { return {v.x(), v.y(), v.z()}; }
inline btQuaternion ToBt(Quaternion q) { return {q.x, q.y, q.z, q.w}; }
inline Quaternion FromBt(const btQuaternion& q) { return {q.x(), q.y(), q.z(), q.w()}; }

struct Actor;
struct JointSlot;

// Removes `item` from a list of slots that know their index, moving the last one into its place.
template <class T>
void SwapRemove(std::vector<std::unique_ptr<T>>& list, T& item) {
  size_t i = item.index;
  ENGINE_ASSERT(i < list.size() && list[i].get() == &item, "a slot's index names its place in its list");
  if (i >= list.size() || list[i].get() != &item) return;
  if (i + 1 != list.size()) {
    list[i] = std::move(list.back());
    list[i]->index = i;
  }
  list.pop_back();
}

// A registered collider.
struct ColliderSlot {
  Collider* collider = nullptr;
  Transform* transform = nullptr;  // the collider's (an object keeps its transform)
  uint32_t id = 0;                 // fresh for every registration; names the collider in pair keys
  Actor* actor = nullptr;          // null while waiting to be placed
  std::unique_ptr<btCollisionShape> shape;
  bool geometryDirty = true;  // the shape must be made again
  bool pending = false;       // in World::_pending
  bool solid = true;          // not a trigger (as built)
  float volume = 0;
  Vector3 builtScale;  // collider transform's world scale the shape was made with
  Transform* builtParent = nullptr;
  // Placement in the actor's frame (before the centre-of-mass shift), as built.
  Vector3 relPos;
  Quaternion relRot;
  // The collider transform's chain change count and the hierarchy generation when it was last
  // found unchanged: while both hold, the checks for a move, a new scale or parent are skipped.
  uint64_t seenChanges = ~uint64_t{0};
  uint32_t seenHierarchy = 0;
  size_t index = 0;
};

// One collision object: a body with its colliders, or one static collider.
struct Actor {
  Rigidbody* body = nullptr;  // null: a static collider
  Transform* transform = nullptr;
  // The transform's chain change count and the hierarchy generation when `pos` and `rot` were
  // last known to be its pose (kUntracked: compare the poses). Beside the transform: the
  // check before each step reads these first.
  uint64_t seenChanges = ~uint64_t{0};
  uint32_t seenHierarchy = 0;
  // Several colliders, or one placed off the actor's frame, make a compound; a single collider
  // at the frame is given to the object directly (cheaper, and no per-pair allocations).
  std::unique_ptr<btCompoundShape> compound;
  std::unique_ptr<btCollisionObject> object;
  btRigidBody* rigid = nullptr;  // `object` as a body
  std::vector<ColliderSlot*> colliders;
  std::vector<JointSlot*> joints;  // joints holding this body
  Vector3 com;                     // centre of mass in the actor's frame
  Vector3 pos;                     // transform pose last pushed to or read from the simulation
  Quaternion rot;
  bool dirty = true;  // compound and mass need rebuilding
  bool kinematic = false;
  bool awake = true;  // a body simulated in the step under way (set before it)
  int depth = 0;      // in the transform hierarchy, for the write-back's order
  // The layer component found for this actor while CollisionLayer::generation() was `layerSeen`.
  Handle<CollisionLayer> layer;
  uint32_t layerSeen = 0;
  size_t index = 0;
  // State just before the step, for report velocities and frozen axes.
  btVector3 preLin{0, 0, 0};
  btVector3 preAng{0, 0, 0};
  btTransform preTransform = btTransform::getIdentity();
};

struct JointSlot {
  ConfigurableJoint* joint = nullptr;
  // Our own constraint for joints of the rag-doll kind (BallJoint), the library's six-axis
  // one for the rest; `constraint` owns whichever is built.
  std::unique_ptr<btTypedConstraint> constraint;
  btGeneric6DofSpring2Constraint* generic = nullptr;
  BallJoint* ball = nullptr;
  Actor* own = nullptr;        // this joint's body
  Actor* connected = nullptr;  // null: the world
  bool dirty = true;
  bool reportedMissingBody = false;
  bool explicitDrive = false;  // a damper-only drive with a target velocity, pushed every step
  // Only limits on its linear axes and no drive: it may be left out of a step's solve while
  // its body is well inside them (World::JointIsIdle).
  bool mayIdle = false;
  size_t index = 0;
};

class World;

// Leaves out of the broadphase the pairs whose collision layers do not collide (on top of the
// usual group and mask test).
struct LayerFilter : btOverlapFilterCallback {
  World* world = nullptr;
  bool needBroadphaseCollision(btBroadphaseProxy* a, btBroadphaseProxy* b) const override;
};

class World {
 public:
  World();
  ~World();
  World(const World&) = delete;
  World& operator=(const World&) = delete;

  void AddBody(Rigidbody& rb);
  void RemoveBody(Rigidbody& rb);
  void AddCollider(Collider& c);
  void RemoveCollider(Collider& c);
  void ColliderChanged(Collider& c, bool geometry);
  void AddJoint(ConfigurableJoint& j);
  void RemoveJoint(ConfigurableJoint& j);
  void JointFramesChanged(ConfigurableJoint& j);
  void JointParametersChanged(ConfigurableJoint& j);

  // Body settings changed.
  void SetKinematic(Actor& a, bool kinematic);
  void UpdateMass(Actor& a);
  void ApplyGravity(Actor& a);
  void ApplyFactors(Actor& a);

  void SetGravity(Vector3 g);
  // Seconds a body must stay slower than the sleep thresholds before it goes to sleep.
  void SetStillnessTime(float seconds) { _stillnessTime = seconds; }
  float stillnessTime() const { return _stillnessTime; }
  // Solver iterations for contacts (the solver's own count) and for joints.
  void SetIterations(int contacts, int joints);
  int contactIterations() const;
  int jointIterations() const { return _jointIterations; }
  void Step(float dt);
  // Brings shapes, masses, placements and joints up to date.
  void Flush();
  // Flushes when `a` needs it (its centre of mass or shape is read).
  void Ensure(Actor& a);
  bool Raycast(Vector3 origin, Vector3 direction, float maxDistance, bool hitTriggers, RaycastHit& hit);

  CollisionLayers& layers() { return _layers; }
  // The collision layer of an actor: its body's object's, or its static collider's object's.
  int LayerOf(Actor& a);
  // Swept-sphere collision for a dynamic body that asks for it (WorldLayers.cpp).
  void ApplyContinuousCollision(Actor& a);
  void InstallLayerFilter();

  int bodyCount() const { return static_cast<int>(_bodies.size()); }
  int colliderCount() const { return static_cast<int>(_colliders.size()); }
  int holdingJointCount() const;
  // Joints left out of the last step's solve as idle.
  int idleJointCount() const { return _idleJoints; }

 private:
  // The contact points of one manifold that a pair of colliders new in a step has (measured
  // further, into reports).
  struct Touch {
    uint64_t key;     // the colliders' ids, lower first
    uint32_t order;   // keeps a pair's points in the order the simulation lists them
    uint32_t points;  // bit i: the manifold's point i
    bool swap;        // the manifold's first object holds b
    bool trigger;
    ColliderSlot* a;  // lower id
    ColliderSlot* b;
    const btPersistentManifold* manifold;
  };
  // A new pair found by the step, kept until its delivery. The parties are held by handle and
  // resolved when the report is delivered: one that is gone by then drops the report.
  struct Report {
    bool trigger = false;
    Handle<Collider> a;
    Handle<Collider> b;
    uint32_t idA = 0, idB = 0;
    Handle<Rigidbody> bodyA;
    Handle<Rigidbody> bodyB;
    Vector3 velA, velB;
    int count = 0;
    ContactPoint contacts[Collision::kMaxContacts];  // seen from a; the colliders are set at delivery
  };

  class DynamicsWorld;

  bool ManifoldIsTrigger(const btPersistentManifold& m) const;
  bool anyTriggers() const { return _anyTriggers; }
  bool Reportable(const Actor& a, const Actor& b, bool trigger) const;
  void MakeReport(const Touch* first, const Touch* last);
  bool RelativePlacement(const Collider& c, const Actor& a, Vector3& pos, Quaternion& rot) const;
  btVector3 Inertia(const Actor& a) const;

 public:
  ColliderSlot* ChildSlot(const Actor& a, int childIndex) const;

 private:
  Rigidbody* FindOwner(const Collider& c) const;
  void MarkPending(ColliderSlot& s);
  void Detach(ColliderSlot& s);
  void ResolvePending();
  void Attach(ColliderSlot& s, Actor& a);
  void CreateStaticActor(ColliderSlot& s);
  void DestroyActor(Actor& a);
  void Rebuild(Actor& a);
  void CleanPairs(Actor& a);
  void UseShape(Actor& a, btCollisionShape* shape);
  void PushPose(Actor& a, bool teleport);
  btTransform BulletPose(const Actor& a) const;
  void DetectChanges();
  void MoveStatic(Actor& a, Vector3 p, Quaternion q);
  void WakeTouching(const btVector3& lo, const btVector3& hi);
  void WakeAroundStatic(Actor& a, const btVector3& lo, const btVector3& hi);
  void SyncBeforeStep(float dt);
  // Makes room in the broadphase for one more object.
  void ReserveObject();
  void WriteBack();
  void RememberUnchanged();
  void EnforceConstraints(Actor& a);
  void CollectContacts();
  void Deliver();
  Vector3 PointVelocity(const Actor& a, const btVector3& p) const;
  bool TryBuildJoint(JointSlot& j);
  void DestroyConstraint(JointSlot& j);
  void ApplyJointParameters(JointSlot& j);
  void ApplyBallParameters(JointSlot& j);
  void ApplyExplicitDrives(JointSlot& j);
  bool JointIsIdle(const JointSlot& j, float dt) const;
  void LeaveOutIdleJoints(float dt);
  // After the step: the rag-doll kind of joints corrected at the level of positions
  // (WorldJoints.cpp).
  void CorrectJointPositions(float dt);
  void OrderCorrectedJoints();
  int AddFilterGroup(const Actor& a) const;
  int AddFilterMask(const Actor& a) const;

  btDefaultCollisionConfiguration _config;
  CapsuleBoxAlgorithm::CreateFunc _capsuleBox;  // before the dispatcher: it outlives it
  btCollisionDispatcher _dispatcher;
  Broadphase _broadphase;
  ConstraintSolver _solver;
  LayerFilter _layerFilter;  // before the world: it outlives it
  std::unique_ptr<DynamicsWorld> _world;
  btVector3 _gravity{0, -9.81f, 0};
  CollisionLayers _layers;

  std::vector<std::unique_ptr<Actor>> _bodies;  // kept ancestors-first for the write-back
  std::vector<std::unique_ptr<Actor>> _statics;
  std::vector<std::unique_ptr<ColliderSlot>> _colliders;
  std::vector<std::unique_ptr<JointSlot>> _joints;
  std::vector<ColliderSlot*> _pending;
  std::vector<ColliderSlot*> _scratch;
  uint32_t _nextColliderId = 1;
  bool _anyDirty = false;
  bool _anyTriggers = false;  // some registered collider is a trigger (as of the last flush)
  uint32_t _depthsFor = 0;    // hierarchy generation the bodies' depths were taken at
  float _stillnessTime = 2;
  int _jointIterations = 10;
  int _idleJoints = 0;
  // The joints CorrectJointPositions corrects, each after the joint holding its connected body.
  std::vector<JointSlot*> _corrected;
  bool _correctedDirty = true;

  std::vector<Touch> _touches;
  PairSet _touching;  // keys of the pairs in touch after the last step
  PairSet _touchingNext;
  std::vector<Report> _reports;

 public:
  // Delivers one report to both sides (used by the step and by injected reports).
  static void DeliverCollision(Collider& a, Rigidbody* bodyA, uint32_t idA, Collider& b, Rigidbody* bodyB, uint32_t idB,
                               const ContactPoint* contacts, int count, Vector3 velA, Vector3 velB);
  static void DeliverTrigger(Collider& a, Rigidbody* bodyA, uint32_t idA, Collider& b, Rigidbody* bodyB, uint32_t idB);
};

}  // namespace engine::physics_detail
