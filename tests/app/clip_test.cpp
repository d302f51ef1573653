// `thudder simulate --replay ID --clip FILE`: the clip holds the replay's frames as the
// offscreen renderer drew them, with the flight's sound.
#include <gtest/gtest.h>

#include <unistd.h>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <memory>
#include <string>
#include <vector>

#include "app/SimulateClip.h"
#include "engine/render/RenderTexture.h"
#include "engine/video/VideoDecoder.h"
#include "frontend/Screenshot.h"

namespace {

const std::filesystem::path kContent = std::filesystem::path(THUDDER_SOURCE_DIR) / "content";

// Mean absolute difference per colour channel of two RGBA pictures of one size.
double MeanDifference(const uint8_t* a, const uint8_t* b, size_t bytes) {
  double sum = 0;
  size_t n = 0;
  for (size_t i = 0; i < bytes; ++i) {
    if (i % 4 == 3) continue;
    sum += std::abs(static_cast<int>(a[i]) - static_cast<int>(b[i]));
    ++n;
  }
  return sum / static_cast<double>(n);
}

class ClipTest : public ::testing::Test {
 protected:
  void SetUp() override {
    dir = std::filesystem::temp_directory_path() / ("thudder-clip-" + std::to_string(::getpid()));
    std::filesystem::remove_all(dir);
    std::filesystem::create_directories(dir);
  }
  void TearDown() override { std::filesystem::remove_all(dir); }
  std::filesystem::path dir;
};

// Three seconds of a flight: the file has one picture per written frame, the kept frame
// decodes to what the renderer drew (within the encoder's loss, and much closer than to
// another frame of the flight), the sound is not silent, and the flight is the replay's.
TEST_F(ClipTest, TheClipHoldsTheRenderersFramesAndTheSound) {
  thudder::FlightSpec flight;
  std::string error;
  ASSERT_TRUE(thudder::ParseFlightId("1:G:3:1:1", flight, error)) << error;
  const std::filesystem::path path = dir / "flight.webm";
  thudder::FlightResult result;
  std::vector<thudder::FlightHit> hits;
  thudder::ClipStats stats;
  frontend::Picture kept;
  std::vector<double> progress;
  constexpr int64_t kKept = 70;
  if (!thudder::PlayFlightIntoClip(
          kContent, flight, path, result, hits, stats, error, [&](double p) { progress.push_back(p); }, kKept, &kept,
          3.0)) {
    if (error.find("display") != std::string::npos || error.find("GL") != std::string::npos)
      GTEST_SKIP() << "no offscreen GL here: " << error;
    FAIL() << error;
  }
  EXPECT_TRUE(result.ok) << result.failure;
  EXPECT_EQ(stats.frames, 90);
  EXPECT_DOUBLE_EQ(stats.seconds, 3.0);
  EXPECT_GT(stats.peak, 0.01f);  // the kick and the crowd
  ASSERT_FALSE(progress.empty());
  EXPECT_DOUBLE_EQ(progress.back(), 1.0);
  EXPECT_FALSE(std::filesystem::exists(dir / "flight.webm.part"));

  ASSERT_EQ(kept.width, thudder::kClipWidth);
  ASSERT_EQ(kept.height, thudder::kClipHeight);
  engine::VideoDecoder decoder;
  engine::Result<void> opened = decoder.Open(path.string());
  ASSERT_TRUE(opened) << opened.error();
  auto decoded = engine::RenderTexture::Create(thudder::kClipWidth, thudder::kClipHeight, 0);
  auto early = engine::RenderTexture::Create(thudder::kClipWidth, thudder::kClipHeight, 0);
  int64_t frames = 0;
  while (decoder.DecodeNext()) {
    if (frames == 5) decoder.ConvertTo(*early);
    if (frames == kKept) decoder.ConvertTo(*decoded);
    ++frames;
  }
  EXPECT_EQ(frames, stats.frames);
  const double same = MeanDifference(decoded->pixels().data(), kept.rgba.data(), kept.rgba.size());
  const double other = MeanDifference(early->pixels().data(), kept.rgba.data(), kept.rgba.size());
  EXPECT_LT(same, 4.0) << "against another frame: " << other;
  EXPECT_GT(other, 2 * same);
}

// A folder that cannot be written (here a file stands where the folder should be): the reason
// names the file, and nothing is left behind.
TEST_F(ClipTest, AFolderThatCannotBeWrittenIsReported) {
  { std::ofstream(dir / "videos") << "not a folder"; }
  thudder::FlightSpec flight;
  std::string error;
  ASSERT_TRUE(thudder::ParseFlightId("1:G:3", flight, error));
  thudder::FlightResult result;
  std::vector<thudder::FlightHit> hits;
  thudder::ClipStats stats;
  EXPECT_FALSE(
      thudder::PlayFlightIntoClip(kContent, flight, dir / "videos" / "flight.webm", result, hits, stats, error));
  EXPECT_NE(error.find("flight.webm"), std::string::npos) << error;
  EXPECT_EQ(std::distance(std::filesystem::directory_iterator(dir), std::filesystem::directory_iterator()), 1);
}

}  // namespace
