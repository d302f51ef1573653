/*
 * Makes the empty marker component known to the type registry.
 */
#include "game/Scripts/Gameplay/PlayerBone.h"

#include "engine/data/TypeRegistry.h"

ENGINE_REGISTER_TYPE(PlayerBone)
