/*
 * Hands a scene Transform to holders of the asset.
 */
#pragma once
#include "engine/core/Transform.h"
#include "game/Systems/Core/References/AssetReference.h"

class TransformReference : public AssetReference<engine::Transform> {};
