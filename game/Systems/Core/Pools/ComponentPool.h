#pragma once
#include "engine/core/Component.h"
#include "game/Systems/Core/Pools/ObjectPool.h"

// A pool of components: an instance's scene object is the object that carries it.
template <class T>
class ComponentPool : public ObjectPool<T> {
 public:
  engine::GameObject* CastSceneObject(T* obj) override { return obj ? obj->gameObject() : nullptr; }

 protected:
  ComponentPool() = default;
};
