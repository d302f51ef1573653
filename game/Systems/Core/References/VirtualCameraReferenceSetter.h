/*
 * Publishes the VirtualCamera on its own object when enabled.
 */
#pragma once
#include "engine/camera/VirtualCamera.h"
#include "game/Systems/Core/References/ReferenceSetter.h"

class VirtualCameraReferenceSetter : public ReferenceSetter<engine::VirtualCamera> {};
