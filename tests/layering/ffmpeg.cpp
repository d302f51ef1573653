// Must not build: FFmpeg is private to the video module.
#include <libavcodec/avcodec.h>
