#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <memory>
#include <string>

#include "engine/audio/AudioClip.h"

namespace {

const std::filesystem::path kSounds = std::filesystem::path(THUDDER_SOURCE_DIR) / "content" / "sounds";

// Each look's music loop, played across its loop point (its last sample, then its first),
// moves no further there than within the 10 ms on either side: the loop has no seam to hear.
TEST(MusicLoop, EveryLoopRunsOnAcrossItsLoopPointWithoutAStep) {
  for (const char* look : {"Meadow", "Desert", "Tundra", "Autumn"}) {
    SCOPED_TRACE(look);
    auto read = engine::AudioClip::FromFile((kSounds / (std::string("Music") + look + ".wav")).string());
    ASSERT_TRUE(read) << read.error();
    const std::unique_ptr<engine::AudioClip>& clip = *read;
    ASSERT_EQ(clip->channels(), 1);
    const std::vector<float>& x = clip->data();
    const size_t n = x.size(), around = static_cast<size_t>(clip->sampleRate() / 100);
    ASSERT_GT(clip->length(), 4.0);
    float nearby = 0;
    for (size_t i = 0; i < around; ++i) {
      nearby = std::max(nearby, std::fabs(x[i + 1] - x[i]));
      nearby = std::max(nearby, std::fabs(x[n - 1 - i] - x[n - 2 - i]));
    }
    EXPECT_LE(std::fabs(x[0] - x[n - 1]), nearby) << "the step at the loop point against the largest step near it";
    // Music sits under the effects: it never reaches full scale on its own.
    float peak = 0;
    for (float v : x) peak = std::max(peak, std::fabs(v));
    EXPECT_LT(peak, 0.6f);
  }
}

}  // namespace
