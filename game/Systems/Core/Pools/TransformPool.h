/*
 * Pools objects through their Transform; activation toggling comes from ObjectPool.
 */
#pragma once
#include "engine/core/Transform.h"
#include "game/Systems/Core/Pools/ComponentPool.h"

class TransformPool : public ComponentPool<engine::Transform> {};
