// Must not build: SDL belongs to the frontend.
#include <SDL2/SDL.h>
