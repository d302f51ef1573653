// Registers the reference assets and their setters with the data layer.
#include "engine/data/TypeRegistry.h"
#include "game/Systems/Core/References/TransformReference.h"
#include "game/Systems/Core/References/TransformReferenceSetter.h"

ENGINE_REGISTER_TYPE(TransformReference)
ENGINE_REGISTER_TYPE(TransformReferenceSetter)
