#include "engine/audio/WavReader.h"

#include <algorithm>
#include <cstdint>
#include <cstring>
#include <string>
#include <string_view>
#include <utility>

#include "engine/storage/FileIO.h"
#include "engine/storage/IoResult.h"

namespace engine {

namespace {

constexpr std::uint16_t kFormatPcm = 1;
constexpr std::uint16_t kFormatFloat = 3;
constexpr std::uint16_t kFormatExtensible = 0xFFFE;

std::uint32_t Le(std::string_view b, size_t at, int bytes) {
  std::uint32_t v = 0;
  for (int i = bytes - 1; i >= 0; --i) v = (v << 8) | static_cast<unsigned char>(b[at + static_cast<size_t>(i)]);
  return v;
}

// One sample at `p` as a float, for the format and width the header names.
float Sample(const char* p, std::uint16_t format, int bits) {
  const std::string_view b(p, static_cast<size_t>(bits / 8));
  if (format == kFormatFloat) {
    if (bits == 32) {
      std::uint32_t u = Le(b, 0, 4);
      float f;
      std::memcpy(&f, &u, sizeof f);
      return f;
    }
    std::uint64_t u = Le(b, 0, 4) | (std::uint64_t{Le(b, 4, 4)} << 32);
    double d;
    std::memcpy(&d, &u, sizeof d);
    return static_cast<float>(d);
  }
  switch (bits) {
    case 8:  // unsigned, centred on 128
      return static_cast<float>(static_cast<int>(Le(b, 0, 1)) - 128) * (1.0f / 128.0f);
    case 16:
      return static_cast<float>(static_cast<std::int16_t>(Le(b, 0, 2))) * (1.0f / 32768.0f);
    case 24:
      return static_cast<float>(static_cast<std::int32_t>(Le(b, 0, 3) << 8)) * (1.0f / 2147483648.0f);
    default:
      return static_cast<float>(static_cast<std::int32_t>(Le(b, 0, 4))) * (1.0f / 2147483648.0f);
  }
}

}  // namespace

IoResult<WavReader::Sound> WavReader::Read(const std::string& path, int maxChannels, double maxSeconds) {
  auto bytes = FileIO::ReadAll(path, kMaxFileBytes);
  if (!bytes) return IoResult<Sound>::Fail(bytes.error());
  return Parse(bytes.value(), maxChannels, maxSeconds);
}

IoResult<WavReader::Sound> WavReader::Parse(std::string_view b, int maxChannels, double maxSeconds) {
  auto fail = [](std::string why) { return IoResult<Sound>::Fail(std::move(why)); };
  if (b.size() < 12 || b.substr(0, 4) != "RIFF" || b.substr(8, 4) != "WAVE")
    return fail("not a WAV file (no RIFF WAVE header)");

  std::uint16_t format = 0;
  int channels = 0, bits = 0, blockAlign = 0;
  std::uint32_t rate = 0;
  bool haveFormat = false;
  // Walk the chunks; each is padded to an even length. A data chunk that claims more than
  // the file holds (a cut-off or streamed file) gives the whole frames that are there.
  for (size_t at = 12; at + 8 <= b.size();) {
    const std::string_view id = b.substr(at, 4);
    const size_t size = Le(b, at + 4, 4);
    const size_t body = at + 8;
    const size_t avail = std::min(size, b.size() - body);
    if (id == "fmt ") {
      if (avail < 16) return fail("the format chunk is too short");
      format = static_cast<std::uint16_t>(Le(b, body, 2));
      channels = static_cast<int>(Le(b, body + 2, 2));
      rate = Le(b, body + 4, 4);
      blockAlign = static_cast<int>(Le(b, body + 12, 2));
      bits = static_cast<int>(Le(b, body + 14, 2));
      if (format == kFormatExtensible) {
        if (avail < 40) return fail("the extensible format chunk is too short");
        format = static_cast<std::uint16_t>(Le(b, body + 24, 2));  // the sub-format's tag
      }
      haveFormat = true;
    } else if (id == "data") {
      if (!haveFormat) return fail("the data chunk comes before the format chunk");
      const bool pcm = format == kFormatPcm && (bits == 8 || bits == 16 || bits == 24 || bits == 32);
      const bool flt = format == kFormatFloat && (bits == 32 || bits == 64);
      if (!pcm && !flt)
        return fail("unsupported sample format (tag " + std::to_string(format) + ", " + std::to_string(bits) +
                    " bits): only PCM and float WAV files are read");
      if (channels <= 0 || channels > maxChannels) return fail("unsupported channel count " + std::to_string(channels));
      if (rate == 0 || rate > 0x7fffffff) return fail("invalid sample rate " + std::to_string(rate));
      if (blockAlign != channels * bits / 8)
        return fail("the block size " + std::to_string(blockAlign) + " does not match " + std::to_string(channels) +
                    " channels of " + std::to_string(bits) + " bits");
      const size_t frames = avail / static_cast<size_t>(blockAlign);
      if (static_cast<double>(frames) > maxSeconds * rate)
        return fail("longer than " + std::to_string(static_cast<int>(maxSeconds)) + " seconds");
      Sound sound;
      sound.channels = channels;
      sound.sampleRate = static_cast<int>(rate);
      sound.data.resize(frames * static_cast<size_t>(channels));
      const size_t step = static_cast<size_t>(bits / 8);
      for (size_t i = 0; i < sound.data.size(); ++i) sound.data[i] = Sample(b.data() + body + i * step, format, bits);
      return IoResult<Sound>::Ok(std::move(sound));
    }
    at = body + size + (size & 1);
    if (at < body) break;  // a size that wraps around
  }
  return fail(haveFormat ? "the file has no data chunk" : "the file has no format chunk");
}

}  // namespace engine
