#pragma once
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/Result.h"

namespace engine {

// Reads RIFF WAVE files of integer PCM (8, 16, 24 or 32 bits), IEEE float (32 or 64 bits),
// plain or in the extensible layout, or IMA ADPCM (4 bits a sample, a quarter of 16-bit PCM)
// into interleaved floats scaled as the system sound library scales them (16-bit samples
// divided by 32768, and so on). Compressed data comes in blocks, the last one padded: the
// frames the file's fact chunk gives are read, where the library reads whole blocks. Every
// WAV file the game plays goes through it.
class WavReader {
 public:
  struct Sound {
    std::vector<float> data;  // interleaved
    int channels = 0;
    int sampleRate = 0;
  };

  // Files larger than this are refused before they are read.
  static constexpr size_t kMaxFileBytes = size_t{512} << 20;

  static Result<Sound> Read(const std::string& path, int maxChannels, double maxSeconds);
  // The same from bytes in memory.
  static Result<Sound> Parse(std::string_view bytes, int maxChannels, double maxSeconds);
};

}  // namespace engine
