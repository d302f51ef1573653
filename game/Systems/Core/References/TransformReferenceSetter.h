/*
 * Publishes its own object's Transform through a TransformReference when enabled.
 */
#pragma once
#include "engine/core/Transform.h"
#include "game/Systems/Core/References/ReferenceSetter.h"

class TransformReferenceSetter : public ReferenceSetter<engine::Transform> {};
