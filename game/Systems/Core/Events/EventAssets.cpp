// Registers the event asset types with the data layer. Event assets have no stored fields:
// their listeners exist only at run time.
#include "engine/data/TypeRegistry.h"
#include "game/Systems/Core/Events/BodyPartEvent.h"
#include "game/Systems/Core/Events/BoolEvent.h"
#include "game/Systems/Core/Events/FloatEvent.h"
#include "game/Systems/Core/Events/IntEvent.h"
#include "game/Systems/Core/Events/PopupEvent.h"
#include "game/Systems/Core/Events/SceneObjectEvent.h"
#include "game/Systems/Core/Events/SimpleEvent.h"
#include "game/Systems/Core/Events/StringEvent.h"
#include "game/Systems/Core/Events/TransformBoolEvent.h"
#include "game/Systems/Core/Events/TransformEvent.h"
#include "game/Systems/Core/Events/TransformFloatEvent.h"
#include "game/Systems/Core/Events/Vector3Event.h"

// Every concrete event class has a line here, while the templates they derive from keep their
// constructors protected and have none. This file opens no namespace, so each name is written out
// in full. Mind where the classes live: Vector3Event and BodyPartEvent are global,
// TransformBoolEvent and TransformFloatEvent sit under ov_systems, and PopupEvent belongs to Core,
// not to Core::Events. The classes are defined wholly in their headers, which leaves this file to
// hold their registrations.
ENGINE_REGISTER_TYPE(Orvane::Systems::Core::Events::SimpleEvent)
ENGINE_REGISTER_TYPE(Orvane::Systems::Core::Events::BoolEvent)
ENGINE_REGISTER_TYPE(Orvane::Systems::Core::Events::FloatEvent)
ENGINE_REGISTER_TYPE(Orvane::Systems::Core::Events::IntEvent)
ENGINE_REGISTER_TYPE(Orvane::Systems::Core::Events::StringEvent)
ENGINE_REGISTER_TYPE(Orvane::Systems::Core::Events::SceneObjectEvent)
ENGINE_REGISTER_TYPE(Orvane::Systems::Core::Events::TransformEvent)
ENGINE_REGISTER_TYPE(Vector3Event)
ENGINE_REGISTER_TYPE(BodyPartEvent)
ENGINE_REGISTER_TYPE(ov_systems::Scripts::_Systems::Core::Events::TransformBoolEvent)
ENGINE_REGISTER_TYPE(ov_systems::Scripts::_Systems::Core::Events::TransformFloatEvent)
ENGINE_REGISTER_TYPE(Orvane::Systems::Core::PopupEvent)
