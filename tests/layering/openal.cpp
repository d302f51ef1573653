// Must not build: OpenAL is private to the audio module.
#include <AL/al.h>
