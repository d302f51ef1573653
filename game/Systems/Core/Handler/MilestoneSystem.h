#pragma once
#include "game/Systems/Core/OrvaneSystem.h"

namespace Orvane::Systems::Core::Handler {

// A system with no work of its own: it completes as soon as it is initialised. A boot
// sequence uses it as a named step that later entries can require.
class MilestoneSystem : public OrvaneSystem {
 public:
  void Initialize() override;
};

}  // namespace Orvane::Systems::Core::Handler
