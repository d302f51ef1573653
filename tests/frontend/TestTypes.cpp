#include "tests/TestTypes.h"

#include "engine/EngineTypes.h"
#include "game/GameTypes.h"

// The frontend's tests (and the app's, which link this file too) define no stored types of
// their own: they load what the game does.
void RegisterTestTypes() {
  RegisterGameTypes();
  RegisterEngineTypes();
}
