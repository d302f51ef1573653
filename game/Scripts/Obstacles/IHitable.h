#pragma once
#include "engine/core/CallbackList.h"
#include "engine/core/Component.h"

namespace ov_thudder::Scripts::Obstacles {

// Base of everything the flying body can hit. OnHit hits the object now; it is called by the
// object's own contact handler and by the obstacles that list it among their dependents.
// Whether a second hit does anything depends on the kind. The base fires `onHit` (an empty
// list does nothing).
class IHitable : public engine::Behaviour {
 public:
  engine::CallbackList<> onHit;

  virtual void OnHit();

 protected:
  IHitable() = default;
};

}  // namespace ov_thudder::Scripts::Obstacles
