/*
 * Makes a used picture, left shrunk to 0 and perhaps pushed sideways, visible again by resetting
 * its transform after the base pool's activation.
 */
#include "game/Scripts/Video/UIHitVideoPool.h"

#include "engine/core/GameObject.h"
#include "engine/data/TypeRegistry.h"
#include "game/Systems/Core/Pools/PoolChecks.h"

void UIHitVideoPool::ActivateObject(UiHitVideo* obj) {
  ComponentPool<UiHitVideo>::ActivateObject(obj);
  if (!obj) return;
  obj->transform()->setLocalScale({1, 1, 1});
  obj->transform()->setLocalPosition({0, 0, 0});
}

ENGINE_REGISTER_TYPE(UIHitVideoPool)
ENGINE_REGISTER_TYPE_CHECK(UIHitVideoPool, CheckPool<UiHitVideo>)
