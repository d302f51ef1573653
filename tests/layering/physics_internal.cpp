// Must not build: a module's internal/ headers are its own.
#include "engine/physics/internal/World.h"
