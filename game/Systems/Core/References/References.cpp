// Registers the reference assets and their setters with the data layer.
#include "engine/data/ContentChecks.h"
#include "engine/data/TypeRegistry.h"
#include "game/Systems/Core/References/TransformReference.h"
#include "game/Systems/Core/References/TransformReferenceSetter.h"
#include "game/Systems/Core/References/VirtualCameraReference.h"
#include "game/Systems/Core/References/VirtualCameraReferenceSetter.h"

// Covers two pairs of types, one for transforms and one for virtual cameras, each a reference
// asset and the setter that fills it. Only the setters have checks here, which find an unset
// reference before an activation would.
ENGINE_REGISTER_TYPE(TransformReference)
ENGINE_REGISTER_TYPE(TransformReferenceSetter)
ENGINE_REGISTER_TYPE(VirtualCameraReference)
ENGINE_REGISTER_TYPE(VirtualCameraReferenceSetter)

ENGINE_REGISTER_TYPE_CHECK(TransformReferenceSetter, [](TransformReferenceSetter& s, engine::ContentCheckContext& ctx) {
  if (!s.Reference()) ctx.Fault(&s, "_reference is not set");
})
ENGINE_REGISTER_TYPE_CHECK(VirtualCameraReferenceSetter,
                           [](VirtualCameraReferenceSetter& s, engine::ContentCheckContext& ctx) {
                             // ReferenceSetter passes the result of GetComponent straight to
                             // SetValue, so an object without the camera would publish an empty
                             // reference. The two tests are chained, so a setter gets one fault at
                             // a time.
                             if (!s.Reference())
                               ctx.Fault(&s, "_reference is not set");
                             else if (!s.GetComponent<engine::VirtualCamera>())
                               ctx.Fault(&s, "its object has no VirtualCamera to hand out");
                           })
