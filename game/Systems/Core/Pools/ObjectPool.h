#pragma once
#include <algorithm>
#include <cstdint>
#include <deque>
#include <optional>
#include <string>
#include <type_traits>
#include <vector>

#include "engine/core/DataAsset.h"
#include "engine/core/GameObject.h"
#include "engine/core/Object.h"
#include "engine/core/PlatformLog.h"
#include "engine/core/Transform.h"
#include "engine/data/FieldVisitor.h"
#include "engine/data/Instantiate.h"
#include "engine/data/TemplateRef.h"

// A pool of instances of a template: hands them out active and takes them back inactive,
// first in, first out, creating `extendAmount` more whenever it runs dry. T is the pooled
// component type; every instance is a copy of `templateRef` and T is found on the copy's root
// object. Instances live under the pool's parent object while they are in the pool.
//
// A pool that is used before Initialize initialises itself under a new scene object named
// like the pool, with `extendAmount` instances.
template <class T>
class ObjectPool : public engine::DataAsset {
 public:
  engine::TemplateRef templateRef;  // stored as "template"
  int32_t extendAmount = 0;

  // True once a queue exists (after Initialize or self-initialisation).
  bool Initialized() const { return _pool.has_value(); }
  int32_t ExtendAmount() const { return extendAmount; }
  // Instances waiting in the queue (0 before initialisation).
  int32_t count() const { return _pool ? static_cast<int32_t>(_pool->size()) : 0; }
  engine::Transform* parent() const { return _parent.get(); }
  // Every instance created since the last Initialize, in creation order (destroyed ones read null).
  const std::vector<engine::Handle<T>>& instantiated() const { return _instantiatedObjs; }

  // The instance at the front of the queue, activated; it stays under the pool's parent. An
  // empty pool first grows by `extendAmount`; one that cannot grow reports an error and gives
  // null.
  virtual T* GetObject() {
    if (!Initialized()) SelfInitialize();
    DropDestroyed();
    if (_pool->empty()) Extend(extendAmount);
    if (_pool->empty()) {
      engine::PlatformLog::Error("Pool '" + name() + "' has no object to hand out: it is empty and extendAmount is " +
                                 std::to_string(extendAmount));
      return nullptr;
    }
    T* obj = _pool->front().get();
    _pool->pop_front();
    ActivateObject(obj);
    return obj;
  }
  virtual void ActivateObject(T* obj) {
    if (engine::GameObject* g = CastSceneObject(obj)) g->SetActive(true);
  }
  // The scene object that carries a pooled instance; a pool whose type is not a component
  // must define it.
  virtual engine::GameObject* CastSceneObject(T*) {
    engine::PlatformLog::Error(
        "Pool '" + name() + "': the cast of a pooled object to its scene object has to be defined by the pool's class");
    return nullptr;
  }
  virtual void ResetObject(T* obj) {
    if (engine::GameObject* g = CastSceneObject(obj)) g->SetActive(false);
  }

  // Starts afresh: a new empty queue and list (earlier instances are no longer tracked), the
  // given parent, then `amount` new instances.
  void Initialize(int32_t amount, engine::Transform* parent = nullptr) {
    _pool.emplace();
    _instantiatedObjs.clear();
    _parent = parent;
    Extend(amount);
  }
  // Places `t` under the pool's parent, keeping its world placement.
  void ResetParent(engine::Transform* t) {
    if (t) t->SetParent(_parent.get(), true);
  }
  // Takes back every instance the pool created.
  void InsertAll() {
    if (!Initialized()) SelfInitialize();
    std::vector<engine::Handle<T>> all = _instantiatedObjs;
    for (const engine::Handle<T>& h : all)
      if (T* obj = h.get()) InsertObject(obj);
  }
  // Takes an instance back: deactivated, queued once however often it is returned, and placed
  // under the pool's parent keeping its world placement.
  void InsertObject(T* obj) {
    if (!Initialized()) SelfInitialize();
    if (!engine::IsAlive(obj)) {
      engine::PlatformLog::Error("Pool '" + name() + "': an empty or destroyed object cannot be returned");
      return;
    }
    ResetObject(obj);
    if (std::find(_pool->begin(), _pool->end(), engine::Handle<T>(obj)) == _pool->end()) _pool->push_back(obj);
    if (engine::GameObject* g = CastSceneObject(obj)) ResetParent(g->transform());
  }

  void VisitFields(engine::FieldVisitor& v) override {
    v.Field("template", templateRef);
    v.Field("extendAmount", extendAmount);
  }

 protected:
  ObjectPool() = default;

 private:
  void SelfInitialize() {
    engine::GameObject* holder = engine::GameObject::Create(name());
    Initialize(extendAmount, holder->transform());
  }
  void Extend(int32_t amount) {
    for (int32_t i = 0; i < amount; ++i) InstantiateObject();
  }
  void InstantiateObject() {
    if (!templateRef) {
      engine::PlatformLog::Error("Pool '" + name() + "': template is not set");
      return;
    }
    engine::GameObject* copy = engine::Instantiate(templateRef, _parent.get());
    if (!copy) return;  // the template's faults were reported
    T* it = nullptr;
    if constexpr (std::is_same_v<T, engine::GameObject>)
      it = copy;
    else
      it = copy->GetComponent<T>();
    if (!it) {
      engine::PlatformLog::Error("Pool '" + name() + "': template '" + templateRef.name() +
                                 "' has no component of the pooled type on its root");
      copy->SetActive(false);
      engine::Object::Destroy(copy);
      return;
    }
    _instantiatedObjs.push_back(it);
    ResetObject(it);
    _pool->push_back(it);
  }
  // Instances destroyed with their parent (or on their own) cannot be handed out.
  void DropDestroyed() {
    std::erase_if(*_pool, [](const engine::Handle<T>& h) { return !h; });
  }

  std::optional<std::deque<engine::Handle<T>>> _pool;
  engine::Handle<engine::Transform> _parent;
  std::vector<engine::Handle<T>> _instantiatedObjs;
};
