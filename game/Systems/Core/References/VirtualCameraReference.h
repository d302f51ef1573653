/*
 * Hands a scene's VirtualCamera to holders of the asset.
 */
#pragma once
#include "engine/camera/VirtualCamera.h"
#include "game/Systems/Core/References/AssetReference.h"

class VirtualCameraReference : public AssetReference<engine::VirtualCamera> {};
