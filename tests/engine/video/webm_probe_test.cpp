// The browser build's WebM reader against the native decoder's container reader: the same
// size, rate, frame count and length from the shipped clips, from files cut short and from
// small made-up files of each layout it reads; clear errors for what it cannot read.
#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdint>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <initializer_list>
#include <iterator>
#include <string>
#include <vector>

#include "engine/video/VideoDecoder.h"
#include "engine/video/WebmProbe.h"

using engine::Result;
using engine::VideoDecoder;
using engine::VideoInfo;
using engine::WebmProbe;
namespace fs = std::filesystem;

namespace {

std::string ReadAll(const fs::path& path) {
  std::ifstream in(path, std::ios::binary);
  return {std::istreambuf_iterator<char>(in), {}};
}

fs::path TempFile(const std::string& name) {
  return fs::temp_directory_path() / ("thudder_webm_" + std::to_string(::getpid()) + "_" + name);
}

// What the native reader says of `bytes` (written to a file), as `ok` and the figures.
bool NativeProbe(const std::string& bytes, VideoInfo& info) {
  fs::path file = TempFile("probe.webm");
  std::ofstream(file, std::ios::binary) << bytes;
  Result<VideoInfo> probe = VideoDecoder::Probe(file.string());
  fs::remove(file);
  if (probe) info = *probe;
  return probe.ok();
}

void ExpectSameAsNative(const std::string& bytes, const std::string& what) {
  VideoInfo want;
  ASSERT_TRUE(NativeProbe(bytes, want)) << what;
  Result<VideoInfo> read = WebmProbe::Read(bytes);
  ASSERT_TRUE(read) << what << ": " << read.error();
  const VideoInfo& got = *read;
  EXPECT_EQ(got.width, want.width) << what;
  EXPECT_EQ(got.height, want.height) << what;
  EXPECT_EQ(got.frameCount, want.frameCount) << what;
  EXPECT_EQ(got.frameRate, want.frameRate) << what;
  EXPECT_EQ(got.length, want.length) << what;
}

// Writing small WebM files: an element is its id's bytes, its size and its data.
std::string Size(uint64_t n) {
  std::string s;
  for (int i = 7; i >= 0; --i) s += static_cast<char>((n >> (8 * i)) & 0xFF);
  s[0] = static_cast<char>(0x01);  // an 8-byte size
  return s;
}
std::string El(uint32_t id, const std::string& data) {
  std::string s;
  for (int shift = 24; shift >= 0; shift -= 8)
    if ((id >> shift) || !s.empty()) s += static_cast<char>((id >> shift) & 0xFF);
  return s + Size(data.size()) + data;
}
std::string Uint(uint32_t id, uint64_t v) {
  std::string data;
  for (int i = 7; i >= 0; --i) data += static_cast<char>((v >> (8 * i)) & 0xFF);
  return El(id, data);
}
std::string Float(uint32_t id, double v) {
  uint64_t bits;
  std::memcpy(&bits, &v, sizeof bits);
  std::string data;
  for (int i = 7; i >= 0; --i) data += static_cast<char>((bits >> (8 * i)) & 0xFF);
  return El(id, data);
}
// A block of track 1 with `frames` frames (laced when more than one) of 40 bytes each.
std::string Block(uint32_t id, int frames) {
  std::string data = "\x81";           // track 1
  data += std::string("\x00\x00", 2);  // timecode
  if (frames == 1) return El(id, data + "\x80" + std::string(40, 'v'));
  data += '\x84';  // key frame, fixed-size lacing
  data += static_cast<char>(frames - 1);
  return El(id, data + std::string(40 * static_cast<size_t>(frames), 'v'));
}

struct Made {
  uint64_t frameDuration = 41666667;  // nanoseconds; 0: none
  double duration = 0;                // timecode units; 0: none
  int trackType = 1;
  std::vector<std::string> clusters;
};

std::string MakeWebm(const Made& m) {
  std::string header = El(0x1A45DFA3, El(0x4282, "webm"));
  std::string info = Uint(0x2AD7B1, 1000000);
  if (m.duration > 0) info += Float(0x4489, m.duration);
  std::string track = Uint(0xD7, 1) + Uint(0x83, static_cast<uint64_t>(m.trackType)) + El(0x86, "V_VP8") +
                      El(0xE0, Uint(0xB0, 32) + Uint(0xBA, 16));
  if (m.frameDuration) track += Uint(0x23E383, m.frameDuration);
  std::string segment = El(0x1549A966, info) + El(0x1654AE6B, El(0xAE, track));
  for (const std::string& c : m.clusters) segment += El(0x1F43B675, Uint(0xE7, 0) + c);
  return header + El(0x18538067, segment);
}

std::vector<fs::path> ShippedClips() {
  std::vector<fs::path> clips;
  for (const auto& dir : {fs::path(THUDDER_SOURCE_DIR) / "content" / "clips", fs::path(THUDDER_TEST_DATA) / "video"})
    for (const auto& entry : fs::directory_iterator(dir))
      if (entry.path().extension() == ".webm") clips.push_back(entry.path());
  return clips;
}

}  // namespace

TEST(WebmProbe, ReadsTheShippedClipsAsTheNativeReaderDoes) {
  std::vector<fs::path> clips = ShippedClips();
  ASSERT_GT(clips.size(), 1u);
  for (const fs::path& clip : clips) ExpectSameAsNative(ReadAll(clip), clip.filename().string());
}

TEST(WebmProbe, ClipsCutShortCountTheFramesTheyHoldWhole) {
  const std::string bytes = ReadAll(fs::path(THUDDER_SOURCE_DIR) / "content" / "clips" / "feet_1.webm");
  for (double part : {0.5, 0.75, 0.9}) {
    const std::string cut = bytes.substr(0, static_cast<size_t>(static_cast<double>(bytes.size()) * part));
    VideoInfo want;
    Result<VideoInfo> read = WebmProbe::Read(cut);
    ASSERT_TRUE(read) << part << ": " << read.error();
    const VideoInfo& got = *read;
    EXPECT_GT(got.frameCount, 0) << part;
    EXPECT_LT(got.frameCount, 24) << part;
    // Where the cut falls inside a block the native reader may refuse the file altogether.
    if (!NativeProbe(cut, want)) continue;
    // The native reader also counts a last block cut inside: one frame more at most.
    EXPECT_GE(got.frameCount, want.frameCount - 1) << part;
    EXPECT_LE(got.frameCount, want.frameCount) << part;
    EXPECT_EQ(got.frameRate, want.frameRate) << part;
  }
}

TEST(WebmProbe, MadeUpLayoutsReadAsTheNativeReaderReadsThem) {
  struct Case {
    const char* what;
    Made made;
  };
  const Case cases[] = {
      {"simple blocks at 24 a second", {41666667, 0, 1, {Block(0xA3, 1) + Block(0xA3, 1), Block(0xA3, 1)}}},
      {"blocks in groups", {41666667, 0, 1, {El(0xA0, Block(0xA1, 1)) + El(0xA0, Block(0xA1, 1))}}},
      {"laced blocks", {40000000, 0, 1, {Block(0xA3, 3) + Block(0xA3, 1)}}},
      {"a rate of 30000/1001", {33366667, 0, 1, {Block(0xA3, 1) + Block(0xA3, 1)}}},
      {"no frame duration: the segment's duration", {0, 500, 1, {Block(0xA3, 1) + Block(0xA3, 1) + Block(0xA3, 1)}}},
  };
  for (const Case& c : cases) ExpectSameAsNative(MakeWebm(c.made), c.what);
}

TEST(WebmProbe, WhatCannotBeReadIsAnErrorSayingWhy) {
  struct Case {
    const char* what;
    std::string bytes;
    const char* error;
  };
  const Case cases[] = {
      {"nothing", "", "not a WebM file"},
      {"text", "just some text, no video", "not a WebM file"},
      {"a header alone", El(0x1A45DFA3, El(0x4282, "webm")), "not a WebM file (no segment)"},
      {"an audio track only", MakeWebm({41666667, 0, 2, {Block(0xA3, 1)}}), "no video stream"},
      {"no frames", MakeWebm({41666667, 0, 1, {}}), "holds no video frames"},
      {"neither rate nor duration", MakeWebm({0, 0, 1, {Block(0xA3, 1)}}), "gives neither a frame rate nor a duration"},
  };
  for (const Case& c : cases) {
    Result<VideoInfo> read = WebmProbe::Read(c.bytes);
    ASSERT_FALSE(read) << c.what;
    EXPECT_EQ(read.error(), c.error) << c.what;
  }
}
