// Our WAV reader against the system sound library: the same samples, bit for bit, from the
// shipped sounds and from every layout it reads (for compressed files, the frames their fact
// chunk gives; the library reads the padding of the last block too).
#include <gtest/gtest.h>
#include <sndfile.h>
#include <unistd.h>

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "engine/audio/WavReader.h"
#include "engine/storage/FileIO.h"

using engine::WavReader;
namespace fs = std::filesystem;

namespace {

// Samples are interleaved, so data.size() is frames times channels. The zero defaults are what a
// failed open returns.
struct Reference {
  std::vector<float> data;
  int channels = 0;
  int rate = 0;
};

// Serves as the yardstick: the sound library converts each format to float itself. It returns a
// value, so it can't use ASSERT; a failed open is recorded with EXPECT and an empty Reference
// comes back.
Reference ReadWithSndfile(const std::string& path) {
  SF_INFO info{};
  SNDFILE* f = sf_open(path.c_str(), SFM_READ, &info);
  EXPECT_NE(f, nullptr) << path << ": " << sf_strerror(nullptr);
  if (!f) return {};
  Reference r{std::vector<float>(static_cast<size_t>(info.frames * info.channels)), info.channels, info.samplerate};
  // Trims to the frames really read, so a short read shows up as a size mismatch instead of
  // trailing zeros.
  r.data.resize(static_cast<size_t>(sf_readf_float(f, r.data.data(), info.frames) * info.channels));
  sf_close(f);
  return r;
}

// The library reads whole blocks of a compressed file, where ours stops at the frames its fact
// chunk gives: it may read up to a block's frames (less one) more. IMA ADPCM files name the
// frames of a block in their format chunk.
void ExpectSame(const std::string& path) {
  const std::string bytes = engine::FileIO::ReadAll(path).value();
  size_t maxPadding = 0;
  if (bytes.size() > 40 && bytes[20] == 0x11 && bytes[21] == 0)
    maxPadding =
        (static_cast<size_t>(static_cast<unsigned char>(bytes[39])) << 8 | static_cast<unsigned char>(bytes[38])) - 1;
  Reference want = ReadWithSndfile(path);
  auto got = WavReader::Read(path, 8, 600);
  ASSERT_TRUE(got.ok()) << path << ": " << got.error();
  EXPECT_EQ(got.value().channels, want.channels) << path;
  EXPECT_EQ(got.value().sampleRate, want.rate) << path;
  ASSERT_LE(got.value().data.size(), want.data.size()) << path;
  ASSERT_LE(want.data.size() - got.value().data.size(), maxPadding * static_cast<size_t>(want.channels)) << path;
  for (size_t i = 0; i < got.value().data.size(); ++i)
    ASSERT_EQ(got.value().data[i], want.data[i]) << path << " sample " << i;
}

TEST(WavReader, ReadsTheShippedSoundsAsTheSoundLibraryDoes) {
  int files = 0;
  for (const auto& entry : fs::directory_iterator(fs::path(THUDDER_SOURCE_DIR) / "content" / "sounds")) {
    if (entry.path().extension() != ".wav") continue;
    ExpectSame(entry.path().string());
    ++files;
  }
  // Without this an empty folder would pass, having compared nothing.
  EXPECT_GT(files, 0);
}

class WavFiles : public ::testing::Test {
 protected:
  void SetUp() override {
    // The process id keeps test processes running at the same time out of each other's folders.
    dir = fs::temp_directory_path() / ("thudder_wav_" + std::to_string(::getpid()));
    fs::create_directories(dir);
  }
  void TearDown() override { fs::remove_all(dir); }

  // A tone with a full-scale step in it, written by the sound library in `format`.
  std::string Write(const std::string& name, int format, int channels) {
    std::string path = (dir / name).string();
    SF_INFO info{};
    info.channels = channels;
    info.samplerate = 22050;
    info.format = format;
    SNDFILE* f = sf_open(path.c_str(), SFM_WRITE, &info);
    EXPECT_NE(f, nullptr) << sf_strerror(nullptr);
    if (!f) return path;
    std::vector<float> data(static_cast<size_t>(500 * channels));
    // Every 97th sample is a full-scale spike whose sign follows the index: -1 at 0, +1 at 97, -1
    // at 194. The rest is a sine of amplitude 0.7.
    for (size_t i = 0; i < data.size(); ++i)
      data[i] = i % 97 == 0 ? (i % 2 ? 1.0f : -1.0f) : 0.7f * std::sin(0.05f * static_cast<float>(i));
    // This call counts single samples, not frames, hence data.size() with the channels included.
    sf_write_float(f, data.data(), static_cast<sf_count_t>(data.size()));
    sf_close(f);
    return path;
  }

  std::string Bytes(const std::string& path) { return engine::FileIO::ReadAll(path).value(); }

  fs::path dir;
};

TEST_F(WavFiles, EveryIntegerAndFloatLayoutMatchesTheSoundLibrary) {
  const struct {
    const char* name;
    int format;
    int channels;
  } cases[] = {
      {"u8.wav", SF_FORMAT_WAV | SF_FORMAT_PCM_U8, 1},      {"s16.wav", SF_FORMAT_WAV | SF_FORMAT_PCM_16, 2},
      {"s24.wav", SF_FORMAT_WAV | SF_FORMAT_PCM_24, 1},     {"s32.wav", SF_FORMAT_WAV | SF_FORMAT_PCM_32, 2},
      {"f32.wav", SF_FORMAT_WAV | SF_FORMAT_FLOAT, 1},      {"f64.wav", SF_FORMAT_WAV | SF_FORMAT_DOUBLE, 2},
      {"ext16.wav", SF_FORMAT_WAVEX | SF_FORMAT_PCM_16, 3}, {"extf32.wav", SF_FORMAT_WAVEX | SF_FORMAT_FLOAT, 2},
      {"ima1.wav", SF_FORMAT_WAV | SF_FORMAT_IMA_ADPCM, 1}, {"ima2.wav", SF_FORMAT_WAV | SF_FORMAT_IMA_ADPCM, 2},
  };
  for (const auto& c : cases) ExpectSame(Write(c.name, c.format, c.channels));
}

TEST_F(WavFiles, CutOffDataGivesTheWholeFramesThatAreThere) {
  std::string path = Write("cut.wav", SF_FORMAT_WAV | SF_FORMAT_PCM_16, 2);
  std::string bytes = Bytes(path);
  // Stereo 16-bit frames take 4 bytes, so 2000 bytes of samples shrink to 1699, which is 424.75
  // frames. The partial frame must be dropped, leaving 424 frames or 848 samples.
  bytes.resize(bytes.size() - 301);  // the header still claims all 500 frames
  auto got = WavReader::Parse(bytes, 8, 600);
  ASSERT_TRUE(got.ok()) << got.error();
  EXPECT_EQ(got.value().data.size(), 2u * (500 - 76));  // 301 bytes is 75.25 frames
}

// An IMA ADPCM file gives the frames its fact chunk names, not its last block's padding; cut
// off, it gives the samples of the whole groups that are there.
TEST_F(WavFiles, CompressedDataGivesTheFramesMeantOrThoseThatAreThere) {
  std::string ima = Bytes(Write("ima.wav", SF_FORMAT_WAV | SF_FORMAT_IMA_ADPCM, 1));
  const size_t fact = ima.find("fact");
  ASSERT_NE(fact, std::string::npos);
  auto full = WavReader::Parse(ima, 8, 600);
  ASSERT_TRUE(full.ok()) << full.error();
  ASSERT_GT(full.value().data.size(), 500u);  // the library wrote its padding into the count

  std::string meant = ima;
  meant[fact + 8] = static_cast<char>(0xf4), meant[fact + 9] = 1, meant[fact + 10] = 0, meant[fact + 11] = 0;  // 500
  auto trimmed = WavReader::Parse(meant, 8, 600);
  ASSERT_TRUE(trimmed.ok()) << trimmed.error();
  ASSERT_EQ(trimmed.value().data.size(), 500u);
  EXPECT_TRUE(std::equal(trimmed.value().data.begin(), trimmed.value().data.end(), full.value().data.begin()));

  // The block header (4 bytes, the first sample) and 10 whole groups of 4 bytes (8 samples
  // each), then 3 bytes of a group cut off.
  const size_t data = ima.find("data") + 8;
  auto cut = WavReader::Parse(ima.substr(0, data + 4 + 40 + 3), 8, 600);
  ASSERT_TRUE(cut.ok()) << cut.error();
  ASSERT_EQ(cut.value().data.size(), 1u + 80u);
  EXPECT_TRUE(std::equal(cut.value().data.begin(), cut.value().data.end(), full.value().data.begin()));
}

TEST_F(WavFiles, RefusesWhatItCannotReadWithTheReason) {
  std::string good = Bytes(Write("good.wav", SF_FORMAT_WAV | SF_FORMAT_PCM_16, 1));
  std::string ulaw = Bytes(Write("ulaw.wav", SF_FORMAT_WAV | SF_FORMAT_ULAW, 1));
  std::string ima = Bytes(Write("ima.wav", SF_FORMAT_WAV | SF_FORMAT_IMA_ADPCM, 1));
  std::string imaBadBlock = ima;
  imaBadBlock[32] = 6;  // not a whole number of 4-byte groups
  std::string noData = good.substr(0, 36);
  std::string badAlign = good;
  badAlign[32] = 7;  // the block size
  std::string wideMono = good;
  wideMono[22] = 9;  // channels

  const struct {
    std::string bytes;
    double maxSeconds;
    const char* reason;
  } cases[] = {
      {"", 600, "not a WAV file"},
      {std::string("RIFF\x10\0\0\0AVI LIST", 16), 600, "not a WAV file"},
      {good.substr(0, 12) + "data" + std::string(4, '\0'), 600, "before the format chunk"},
      {noData, 600, "no data chunk"},
      {ulaw, 600, "unsupported sample format"},
      {imaBadBlock, 600, "IMA ADPCM block size"},
      {ima, 0.001, "longer than"},
      {badAlign, 600, "block size"},
      {wideMono, 600, "channel count 9"},
      {good, 0.01, "longer than"},
  };
  for (const auto& c : cases) {
    auto r = WavReader::Parse(c.bytes, 8, c.maxSeconds);
    ASSERT_FALSE(r.ok()) << c.reason;
    EXPECT_NE(r.error().find(c.reason), std::string::npos) << r.error();
  }
}

}  // namespace
