/*
 * Registers the scene's asset list component with the type registry.
 */
#include "game/Systems/Core/AssetListReferencer.h"

#include "engine/data/TypeRegistry.h"

ENGINE_REGISTER_TYPE(Orvane::AssetListReferencer)
