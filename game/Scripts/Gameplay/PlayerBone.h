#pragma once
#include "engine/core/Component.h"

// Marks a bone object of the kicked body; it has no data and does nothing of its own.
class PlayerBone : public engine::Behaviour {};
