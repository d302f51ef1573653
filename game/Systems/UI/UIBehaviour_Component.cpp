/*
 * Exposes the active flag of a panel component to field visitors and registers the type.
 */
#include "game/Systems/UI/UIBehaviour_Component.h"

#include "engine/data/FieldVisitor.h"
#include "engine/data/TypeRegistry.h"

namespace Orvane::Systems::UI {

void UIBehaviour_Component::VisitFields(engine::FieldVisitor& v) { v.Field("isActive", isActive); }

}  // namespace Orvane::Systems::UI

ENGINE_REGISTER_TYPE(Orvane::Systems::UI::UIBehaviour_Component)
