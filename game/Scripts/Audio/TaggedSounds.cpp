// The two reporting kinds of LimitedSound.
#include "engine/core/GameObject.h"
#include "engine/data/TypeRegistry.h"
#include "engine/physics/Collider.h"
#include "engine/physics/Collision.h"
#include "game/Scripts/Audio/OnCollisionSound.h"
#include "game/Scripts/Audio/OnTriggerSound.h"

namespace ov_thudder::Scripts::Audio {

// Passes the object from the collision record to the shared OnReport; true marks the report as a
// collision.
void OnCollisionSound::OnCollisionEnter(const engine::Collision& collision) { OnReport(collision.gameObject, true); }

// The same OnReport path with false for a trigger; the object is taken from the other collider.
void OnTriggerSound::OnTriggerEnter(engine::Collider& other) { OnReport(other.gameObject(), false); }

}  // namespace ov_thudder::Scripts::Audio

ENGINE_REGISTER_TYPE(ov_thudder::Scripts::Audio::OnCollisionSound)
ENGINE_REGISTER_TYPE(ov_thudder::Scripts::Audio::OnTriggerSound)
