#pragma once
#include <cstdint>
#include <memory>
#include <string>
#include <typeindex>
#include <vector>

#include "engine/core/DataAsset.h"
#include "engine/core/FrameService.h"
#include "engine/core/Scene.h"
#include "engine/core/Time.h"

namespace engine {

class Component;
class GameObject;
class Object;

// Owns the scenes, the loaded data assets, the frame services and the clocks, and runs the
// frame. One runtime is current at a time (tests make a fresh one per case).
//
// One Frame(realStep):
//   1. clocks: unscaled step = real step capped at maximumDeltaTime; game step = unscaled × scale
//   2. input services deliver queued pointer events
//   3. pending Start calls (also for components enabled by other Starts)
//   4. fixed steps while the accumulated game time allows: FixedUpdate, then services' FixedStep
//   5. Update; services' AfterUpdate (scheduler, tweens); LateUpdate
//   6. deferred destructions (OnDisable, OnDestroy, removal); services' EndOfFrame
class Runtime {
 public:
  Runtime();
  ~Runtime();
  Runtime(const Runtime&) = delete;
  Runtime& operator=(const Runtime&) = delete;

  static Runtime& Current();
  static bool HasCurrent();

  void Frame(double realStepSeconds);
  TimeState& time() { return _time; }

  // Scenes. The runtime starts with one empty active scene.
  Scene& activeScene() { return *_activeScene; }
  Scene& CreateScene(std::string name);
  void SetActiveScene(Scene& s) { _activeScene = &s; }
  // Destroys the scene's objects now (OnDisable, OnDestroy) and drops it.
  void UnloadScene(Scene& s);
  const std::vector<std::unique_ptr<Scene>>& scenes() const { return _scenes; }
  // Moves a root object (with its children) into the scene "DontDestroyOnLoad", created on
  // first use, which no scene unload touches. Returns false, changing nothing, for an object
  // that has a parent or is in no scene.
  bool DontDestroyOnLoad(GameObject* g);

  // Data assets. Adding one activates it (OnEnable) in the order of adding; unloading runs
  // OnDisable in reverse order.
  template <class T>
  T* AddAsset(std::unique_ptr<T> asset) {
    T* raw = asset.get();
    AddAssetImpl(std::move(asset));
    return raw;
  }
  DataAsset* FindAsset(const std::string& name) const;
  template <class T>
  T* FindAsset(const std::string& name) const {
    return dynamic_cast<T*>(FindAsset(name));
  }
  const std::vector<std::unique_ptr<DataAsset>>& assets() const { return _assets; }
  void UnloadAssets();

  // The frame service of type T, created on first use.
  template <class T>
  T& Service() {
    for (auto& s : _services)
      if (s.type == typeid(T)) return static_cast<T&>(*s.service);
    auto owned = std::make_unique<T>();
    T& ref = *owned;
    AddService(typeid(T), std::move(owned));
    return ref;
  }
  template <class T>
  T* FindService() const {
    for (auto& s : _services)
      if (s.type == typeid(T)) return static_cast<T*>(s.service.get());
    return nullptr;
  }

  // The first active and enabled component of type T in the loaded scenes, depth first.
  template <class T>
  T* FindFirstObjectOfType() const {
    T* found = nullptr;
    VisitLiveComponents([&](Component* c) {
      if (!found) found = dynamic_cast<T*>(c);
      return found == nullptr;
    });
    return found;
  }

  // Application pause/resume and quit, delivered to every enabled, active component.
  void SetPaused(bool paused);
  void Quit();
  bool quitRequested() const { return _quitRequested; }
  bool paused() const { return _paused; }

  // Used by Object::Destroy.
  void QueueDestroy(Object* obj);
  void QueueDestroy(Object* obj, float delaySeconds);

  // Lifecycle bookkeeping, used by GameObject and Component.
  void Activate(Component* c);
  void Deactivate(Component* c);
  void Awaken(Component* c);

 private:
  struct ServiceEntry {
    std::type_index type;
    std::unique_ptr<FrameService> service;
  };
  struct TimedDestroy {
    ObjectId id;
    double dueTime;
  };
  void AddService(std::type_index type, std::unique_ptr<FrameService> s);
  const std::vector<FrameService*>& OrderedServices();
  // Calls `call` on every service by ascending order. A service created by one of the calls
  // takes part in the same walk when it comes later in the order than the one that created it
  // (a tween runner made by the first tween of a scheduler pass runs in that pass); otherwise
  // it joins from the next phase on.
  template <class F>
  void WalkServices(F&& call);
  // The steps of Frame, in their order; a frame moves through them forwards only.
  enum class Phase : uint8_t { Idle, Input, Start, Fixed, Update, EndOfFrame };
  void Enter(Phase next);
  void AddAssetImpl(std::unique_ptr<DataAsset> a);
  void RunPendingStarts();
  void ProcessDestroys();
  void CompactLive();
  template <class F>
  void VisitLiveComponents(F&& visit) const;
  // Visits the enabled components of active objects under `g`; false when `fn` stopped it.
  static bool VisitLive(GameObject* g, void* ctx, bool (*fn)(void*, Component*));

  TimeState _time;
  std::vector<std::unique_ptr<Scene>> _scenes;
  Scene* _activeScene = nullptr;
  std::vector<std::unique_ptr<DataAsset>> _assets;
  std::vector<ServiceEntry> _services;  // in creation order
  // The services by ascending order(); rebuilt when a service is created (see WalkServices).
  std::vector<FrameService*> _ordered;
  bool _orderDirty = false;
  Phase _phase = Phase::Idle;
  std::vector<Component*> _live;  // enabled and active components, in activation order
  size_t _liveHoles = 0;
  std::vector<ObjectId> _pendingStart;
  std::vector<ObjectId> _destroyQueue;
  std::vector<ObjectId> _destroyBatch;
  std::vector<TimedDestroy> _timedDestroys;
  bool _paused = false;
  bool _quitRequested = false;
  Runtime* _previous = nullptr;
};

template <class F>
void Runtime::VisitLiveComponents(F&& visit) const {
  for (auto& scene : _scenes) {
    if (!scene->isLoaded()) continue;
    for (GameObject* root : scene->rootObjects()) {
      auto thunk = [](void* ctx, Component* c) { return (*static_cast<F*>(ctx))(c); };
      if (!VisitLive(root, &visit, thunk)) return;
    }
  }
}

}  // namespace engine
