#include <gtest/gtest.h>

#include "TestTypes.h"
#include "engine/EngineTypes.h"
#include "game/GameTypes.h"

int main(int argc, char** argv) {
  testing::InitGoogleTest(&argc, argv);
  // The test types first, then the game's and the engine's, as the game registers them.
  RegisterTestTypes();
  RegisterGameTypes();
  RegisterEngineTypes();
  return RUN_ALL_TESTS();
}
