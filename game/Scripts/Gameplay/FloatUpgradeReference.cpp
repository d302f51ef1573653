/*
 * Registers the float upgrade reference type with the type registry.
 */
#include "game/Scripts/Gameplay/FloatUpgradeReference.h"

#include "engine/data/TypeRegistry.h"

ENGINE_REGISTER_TYPE(Orvane::Thudder::Scripts::Events::FloatUpgradeReference)
