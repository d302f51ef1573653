/*
 * Makes TextFeedback known to the type registry and lets animation events call its OnComplete.
 */
#include "game/Scripts/Utils/TextFeedback.h"

#include "engine/animation/AnimationEvent.h"
#include "engine/data/TypeRegistry.h"

ENGINE_REGISTER_TYPE(ov_thudder::Scripts::Utils::TextFeedback)
ENGINE_REGISTER_ANIMATION_EVENT(ov_thudder::Scripts::Utils::TextFeedback, OnComplete)
