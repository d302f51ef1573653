/*
 * Passes one BodyPart by value, the enumeration being four bytes wide.
 */
#pragma once
#include "game/Systems/Core/Events/BodyPart.h"
#include "game/Systems/Core/Events/Event.h"

class BodyPartEvent : public Orvane::Systems::Core::Events::Event<BodyPart> {};
