// Must not build: SDL belongs to the frontend.
#include <SDL.h>
