/*
 * Makes the two concrete pools known to the data layer and attaches to each the check matching its
 * pooled component.
 */
#include "engine/data/TypeRegistry.h"
#include "game/Systems/Core/Pools/ParticleSystemPool.h"
#include "game/Systems/Core/Pools/PoolChecks.h"
#include "game/Systems/Core/Pools/TransformPool.h"

ENGINE_REGISTER_TYPE(TransformPool)
ENGINE_REGISTER_TYPE(ParticleSystemPool)
ENGINE_REGISTER_TYPE_CHECK(TransformPool, CheckPool<engine::Transform>)
ENGINE_REGISTER_TYPE_CHECK(ParticleSystemPool, CheckPool<engine::ParticleSystem>)
