// Registers the variable types with the data layer.
#include "engine/data/TypeRegistry.h"
#include "game/Systems/Core/ReactiveVariables/BoolVariable.h"
#include "game/Systems/Core/ReactiveVariables/FloatVariable.h"
#include "game/Systems/Core/ReactiveVariables/IntVariable.h"
#include "game/Systems/Core/ReactiveVariables/StringVariable.h"
#include "game/Systems/Core/ReactiveVariables/Vector2Variable.h"
#include "game/Systems/Core/ReactiveVariables/Vector3Variable.h"

// The concrete classes are registered, not the ReactiveVariable template behind them, so a new
// value type needs its own class and its own line here. What they store comes from
// ReactiveVariable::VisitFields, which visits defaultValue and val after the base's fields.
ENGINE_REGISTER_TYPE(Orvane::Systems::Core::ReactiveVariables::BoolVariable)
ENGINE_REGISTER_TYPE(Orvane::Systems::Core::ReactiveVariables::FloatVariable)
ENGINE_REGISTER_TYPE(Orvane::Systems::Core::ReactiveVariables::IntVariable)
ENGINE_REGISTER_TYPE(Orvane::Systems::Core::ReactiveVariables::StringVariable)
ENGINE_REGISTER_TYPE(Orvane::Systems::Core::ReactiveVariables::Vector2Variable)
ENGINE_REGISTER_TYPE(Orvane::Systems::Core::ReactiveVariables::Vector3Variable)
