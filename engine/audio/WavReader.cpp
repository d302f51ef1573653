/*
 * Turns the bytes of a WAV file into interleaved float samples. Read loads the file and hands it
 * to Parse, which walks the chunks, remembers what the format and fact chunks say, and returns at
 * the first data chunk. That chunk is decoded by DecodeIma for IMA ADPCM, or sample by sample
 * through Sample for PCM and float. The header fields are checked against each other before any
 * sample is decoded, and the helpers rely on that: they do no range checks of their own on format,
 * width or channel count.
 */
#include "engine/audio/WavReader.h"

#include <algorithm>
#include <cstdint>
#include <cstring>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "engine/core/Result.h"
#include "engine/storage/FileIO.h"

namespace engine {

namespace {

constexpr std::uint16_t kFormatPcm = 1;
constexpr std::uint16_t kFormatFloat = 3;
constexpr std::uint16_t kFormatImaAdpcm = 0x11;
constexpr std::uint16_t kFormatExtensible = 0xFFFE;

// Reads `bytes` (at most 4) bytes, lowest first, by starting at the last and shifting up: 0x10
// 0x27 gives 0x2710, which is 10000. The caller makes sure that the range lies within `b`.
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
      // The bits are copied, not converted: the integer holds the pattern of an IEEE float.
      // Building it with Le makes the result independent of the machine's byte order.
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
      // Shifting by 8 puts the sample's sign bit at the top of the 32 bits, so the cast gives the
      // right sign: 0x800000 becomes 0x80000000, which scales to -1.0.
      return static_cast<float>(static_cast<std::int32_t>(Le(b, 0, 3) << 8)) * (1.0f / 2147483648.0f);
    // Only 32 bits arrive here, as Parse lets no other PCM width through.
    default:
      return static_cast<float>(static_cast<std::int32_t>(Le(b, 0, 4))) * (1.0f / 2147483648.0f);
  }
}

// IMA ADPCM: four bits a sample, each the change of a predicted value in steps that adapt.
constexpr std::int16_t kImaSteps[89] = {
    7,    8,     9,     10,    11,    12,    13,    14,    16,    17,    19,    21,    23,    25,   28,
    31,   34,    37,    41,    45,    50,    55,    60,    66,    73,    80,    88,    97,    107,  118,
    130,  143,   157,   173,   190,   209,   230,   253,   279,   307,   337,   371,   408,   449,  494,
    544,  598,   658,   724,   796,   876,   963,   1060,  1166,  1282,  1411,  1552,  1707,  1878, 2066,
    2272, 2499,  2749,  3024,  3327,  3660,  4026,  4428,  4871,  5358,  5894,  6484,  7132,  7845, 8630,
    9493, 10442, 11487, 12635, 13899, 15289, 16818, 18500, 20350, 22385, 24623, 27086, 29794, 32767};
// Indexed by the whole 4-bit code. Bit 3 is the sign, so the second half repeats the first: small
// changes (0 to 3) lower the step index by one, larger ones raise it by up to 8.
constexpr int kImaIndexChange[16] = {-1, -1, -1, -1, 2, 4, 6, 8, -1, -1, -1, -1, 2, 4, 6, 8};

// The running state of one channel. Each sample builds on the one before, so codes must be fed in
// order, and the block header sets both fields afresh.
struct ImaChannel {
  int predicted = 0;
  int index = 0;
  float Next(unsigned code) {
    const int step = kImaSteps[index];
    // Each shift truncates on its own, and the order matters: from index 0 (step 7), code 7 gives
    // 0 + 1 + 3 + 7 = 11, where 15 * 7 / 8 in one go would give 13. Such a difference would carry
    // on into all later samples of the block. The index then moves to 8, so the next step is 16.
    int diff = step >> 3;
    if (code & 1) diff += step >> 2;
    if (code & 2) diff += step >> 1;
    if (code & 4) diff += step;
    predicted = std::clamp(predicted + ((code & 8) ? -diff : diff), -32768, 32767);
    index = std::clamp(index + kImaIndexChange[code & 15], 0, 88);
    return static_cast<float>(predicted) * (1.0f / 32768.0f);
  }
};

// Decodes the blocks of IMA ADPCM data into `out` (interleaved), at most `frames` frames. Each
// block starts with every channel's first sample and step index (4 bytes each), then holds
// groups of 4 bytes per channel in turn, eight samples each, low nibble first. A block cut
// off at the end gives the samples that are there.
void DecodeIma(std::string_view data, int channels, size_t blockAlign, size_t frames, std::vector<float>& out) {
  const auto ch = static_cast<size_t>(channels);
  out.reserve(frames * ch);
  std::vector<ImaChannel> state(ch);
  // A block is begun only if its header is complete, so the reads below stay inside the data.
  // substr shortens the last block if the data ends early.
  for (size_t block = 0; block + 4 * ch <= data.size() && out.size() < frames * ch; block += blockAlign) {
    const std::string_view b = data.substr(block, blockAlign);
    for (size_t c = 0; c < ch; ++c) {
      state[c].predicted = static_cast<std::int16_t>(Le(b, 4 * c, 2));
      // The index comes from the file and can be up to 255, while the step table ends at 88.
      state[c].index = std::min(static_cast<int>(Le(b, 4 * c + 2, 1)), 88);
      out.push_back(static_cast<float>(state[c].predicted) * (1.0f / 32768.0f));
    }
    for (size_t group = 4 * ch; group + 4 * ch <= b.size(); group += 4 * ch) {
      const size_t at = out.size();
      out.resize(at + 8 * ch);
      for (size_t c = 0; c < ch; ++c)
        for (size_t i = 0; i < 8; ++i) {
          // Two samples share a byte. In stereo, sample 3 of channel 1 is the high nibble of byte
          // 5 of the group and lands at out[at + 7].
          const auto byte = static_cast<unsigned char>(b[group + 4 * c + i / 2]);
          out[at + i * ch + c] = state[c].Next(static_cast<unsigned>(i % 2 ? byte >> 4 : byte & 15));
        }
    }
  }
  // Whole groups can run past `frames`, and a cut-off block can give fewer, so the shorter of the
  // two counts.
  out.resize(std::min(out.size(), frames * ch));
}

}  // namespace

// The returned Sound owns its samples, so the file's bytes are needed only until Parse returns.
Result<WavReader::Sound> WavReader::Read(const std::string& path, int maxChannels, double maxSeconds) {
  auto bytes = FileIO::ReadAll(path, kMaxFileBytes);
  if (!bytes) return Result<Sound>::Failure(bytes.error());
  return Parse(bytes.value(), maxChannels, maxSeconds);
}

Result<WavReader::Sound> WavReader::Parse(std::string_view b, int maxChannels, double maxSeconds) {
  auto fail = [](std::string why) { return Result<Sound>::Failure(std::move(why)); };
  // The size field at offset 4 is not looked at; the chunk walk goes by the bytes really present.
  if (b.size() < 12 || b.substr(0, 4) != "RIFF" || b.substr(8, 4) != "WAVE")
    return fail("not a WAV file (no RIFF WAVE header)");

  std::uint16_t format = 0;
  int channels = 0, bits = 0, blockAlign = 0;
  std::uint32_t rate = 0;
  bool haveFormat = false;
  // SIZE_MAX stands for "no fact chunk": the std::min below then leaves the count worked out from
  // the data.
  size_t factFrames = SIZE_MAX;  // the frame count a compressed file's fact chunk gives
  // Walk the chunks; each is padded to an even length. A data chunk that claims more than
  // the file holds (a cut-off or streamed file) gives the whole frames that are there.
  for (size_t at = 12; at + 8 <= b.size();) {
    const std::string_view id = b.substr(at, 4);
    const size_t size = Le(b, at + 4, 4);
    const size_t body = at + 8;
    // The loop condition keeps `body` within the file, so the subtraction cannot wrap.
    const size_t avail = std::min(size, b.size() - body);
    if (id == "fmt ") {
      if (avail < 16) return fail("the format chunk is too short");
      format = static_cast<std::uint16_t>(Le(b, body, 2));
      channels = static_cast<int>(Le(b, body + 2, 2));
      rate = Le(b, body + 4, 4);
      blockAlign = static_cast<int>(Le(b, body + 12, 2));
      bits = static_cast<int>(Le(b, body + 14, 2));
      // Here the real format stands further on in the chunk. Replacing the tag lets the code below
      // treat both layouts alike.
      if (format == kFormatExtensible) {
        if (avail < 40) return fail("the extensible format chunk is too short");
        format = static_cast<std::uint16_t>(Le(b, body + 24, 2));  // the sub-format's tag
      }
      haveFormat = true;
    } else if (id == "fact" && avail >= 4) {
      factFrames = Le(b, body, 4);
    } else if (id == "data" && haveFormat && format == kFormatImaAdpcm) {
      // Blocks of whole groups of samples: the last is padded, and the fact chunk (before the
      // data) says how many frames are meant.
      if (channels <= 0 || channels > maxChannels) return fail("unsupported channel count " + std::to_string(channels));
      // The upper bound keeps the rate within the int of Sound::sampleRate.
      if (rate == 0 || rate > 0x7fffffff) return fail("invalid sample rate " + std::to_string(rate));
      // A block must hold its headers and at least one group of 4 bytes per channel, with no bytes
      // over. This also rules out a zero block size, by which the code below divides.
      if (bits != 4 || blockAlign <= 4 * channels || blockAlign % (4 * channels) != 0)
        return fail("the IMA ADPCM block size " + std::to_string(blockAlign) + " does not fit " +
                    std::to_string(channels) + " channels of " + std::to_string(bits) + " bits");
      const auto align = static_cast<size_t>(blockAlign), ch = static_cast<size_t>(channels);
      // Two samples a byte, shared among the channels, plus the one in the header: a stereo block
      // of 1024 bytes holds (1024 - 8) * 2 / 2 + 1 = 1017 frames.
      const size_t perBlock = (align - 4 * ch) * 2 / ch + 1;
      const size_t rest = avail % align;
      // A cut-off last block counts only if its headers are complete. A group cut in the middle is
      // counted here but not decoded, so this is an upper limit.
      const size_t inData = avail / align * perBlock + (rest >= 4 * ch ? (rest - 4 * ch) * 2 / ch + 1 : 0);
      const size_t frames = std::min(inData, factFrames);
      // Checked before decoding, so an overlong file costs no sample memory. At 44100 Hz and a
      // limit of 10 seconds, 441000 frames pass and 441001 do not.
      if (static_cast<double>(frames) > maxSeconds * rate)
        return fail("longer than " + std::to_string(static_cast<int>(maxSeconds)) + " seconds");
      Sound sound;
      sound.channels = channels;
      sound.sampleRate = static_cast<int>(rate);
      DecodeIma(b.substr(body, avail), channels, align, frames, sound.data);
      return Result<Sound>(std::move(sound));
    } else if (id == "data") {
      if (!haveFormat) return fail("the data chunk comes before the format chunk");
      const bool pcm = format == kFormatPcm && (bits == 8 || bits == 16 || bits == 24 || bits == 32);
      const bool flt = format == kFormatFloat && (bits == 32 || bits == 64);
      if (!pcm && !flt)
        return fail("unsupported sample format (tag " + std::to_string(format) + ", " + std::to_string(bits) +
                    " bits): only PCM, float and IMA ADPCM WAV files are read");
      if (channels <= 0 || channels > maxChannels) return fail("unsupported channel count " + std::to_string(channels));
      if (rate == 0 || rate > 0x7fffffff) return fail("invalid sample rate " + std::to_string(rate));
      // With the channel count and width already checked, equality also means that the block size
      // is not zero, so the division below is sound.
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
      return Result<Sound>(std::move(sound));
    }
    // Steps by the claimed size, not `avail`, so a chunk that claims more than the file holds ends
    // the walk. An odd size of 5 at body 20 leads to 26.
    at = body + size + (size & 1);
    if (at < body) break;  // a size that wraps around
  }
  return fail(haveFormat ? "the file has no data chunk" : "the file has no format chunk");
}

}  // namespace engine
