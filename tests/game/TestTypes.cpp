/*
 * Lists the test-only types in the type registry, then the game's and the engine's.
 */
#include "tests/TestTypes.h"

#include "engine/EngineTypes.h"
#include "engine/data/TypeRegistry.h"
#include "game/GameTypes.h"

// Types defined inside the game's test files.
namespace pools_test {
struct PoolProbe;
}  // namespace pools_test

void RegisterTestTypes() {
  // Repeat calls return here, so nothing is listed twice.
  static bool registered = false;
  if (registered) return;
  registered = true;
  engine::TypeRegistry& registry = engine::TypeRegistry::Instance();

  ENGINE_LIST_TYPE(pools_test::PoolProbe);

  RegisterGameTypes();
  RegisterEngineTypes();
}
