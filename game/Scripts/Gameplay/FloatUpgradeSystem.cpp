/*
 * Registers the float upgrade system type with the type registry.
 */
#include "game/Scripts/Gameplay/FloatUpgradeSystem.h"

#include "engine/data/TypeRegistry.h"

ENGINE_REGISTER_TYPE(FloatUpgradeSystem)
