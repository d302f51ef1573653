// A game-side file that includes the engine's public headers of the modules that wrap back ends:
// it builds (the probes beside it, which include the back ends themselves, must not).
#include "engine/audio/AudioSource.h"
#include "engine/physics/Rigidbody.h"
#include "engine/ui/Font.h"
#include "engine/video/VideoPlayer.h"
#include "game/GameTypes.h"
