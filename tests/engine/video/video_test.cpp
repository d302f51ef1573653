/*
 * Tests video from the file up to the picture: clips report their figures, the decoder turns
 * frames into pixels, and a player driven by Runtime::Frame writes the due frame into a render
 * texture. Most player tests use a grey counter clip, so the centre pixel of the target tells
 * which frame was really drawn, beside the number the player reports. The texture's version, which
 * starts at 1 and grows with each write, shows whether and how often the target was written. The
 * last tests cover the texture itself: accepted sizes, version counting and shared ownership.
 */
#include <gtest/gtest.h>

#include "engine/core/MediaDirectory.h"

#include <cmath>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <memory>
#include <string>
#include <vector>

#include <unistd.h>

#include "engine/Engine.h"
#include "engine/render/RenderTexture.h"
#include "engine/video/VideoClip.h"
#include "engine/video/VideoPlayer.h"

using namespace engine;

namespace {

const std::string kClips = std::string(THUDDER_SOURCE_DIR) + "/content/clips/";
// Twelve flat grey frames at 12 a second; frame i has the level 20 + 18 i.
const std::string kCounter = std::string(THUDDER_TEST_DATA) + "/video/counter.webm";

// Which frame of the counter clip a texture shows, read from its centre pixel.
int CounterFrame(const RenderTexture& t) {
  // Rounding absorbs small coding errors: a level of 95 gives 75 / 18 = 4.17, still frame 4. A
  // reading has to be more than 9 levels off to name a neighbouring frame.
  RenderTexture::Rgba p = t.GetPixel(t.width() / 2, t.height() / 2);
  return static_cast<int>(std::lround((p.r - 20) / 18.0));
}

// The process id in the name keeps test processes running at the same time from overwriting each
// other's files. The caller removes the file.
std::filesystem::path TempFile(const std::string& name) {
  return std::filesystem::temp_directory_path() / ("thudder_video_" + std::to_string(::getpid()) + "_" + name);
}

// The clip and target members refer to the latest MakePlayer call, so a test that makes several
// players has to check one before making the next.
class VideoFixture : public ::testing::Test {
 protected:
  // A player on its own object with a 64 × 64 target, playing `path`.
  VideoPlayer* MakePlayer(const std::string& path, bool looping = false) {
    clip = rt.AddAsset(std::make_unique<VideoClip>("clip", path));
    target = RenderTexture::Create(64, 64, 16);
    auto* player = GameObject::Create("picture")->AddComponent<VideoPlayer>();
    player->setClip(clip);
    player->setTargetTexture(target);
    player->setLooping(looping);
    return player;
  }

  Runtime rt;
  VideoClip* clip = nullptr;
  std::shared_ptr<RenderTexture> target;
};

using VideoClipTest = VideoFixture;
using VideoPlayerTest = VideoFixture;

TEST_F(VideoClipTest, GeneratedHitClipsReadHeadlessWithTheirLengthFramesAndSize) {
  for (const char* file : {"head_1", "head_2", "arm_1", "arm_2", "feet_1", "feet_2", "torso_1", "torso_2"}) {
    SCOPED_TRACE(file);
    VideoClip c(file, kClips + file + ".webm");
    EXPECT_FALSE(c.isLoaded());  // nothing is read until asked
    EXPECT_EQ(c.frameCount(), 24);
    EXPECT_TRUE(c.isLoaded());
    EXPECT_DOUBLE_EQ(c.frameRate(), 24.0);
    EXPECT_DOUBLE_EQ(c.length(), 1.0);
    EXPECT_EQ(c.width(), 256);
    EXPECT_EQ(c.height(), 256);
  }
}

TEST_F(VideoClipTest, EveryFrameOfAHitClipDecodes) {
  VideoDecoder d;
  Result<void> opened = d.Open(kClips + "head_1.webm");
  ASSERT_TRUE(opened) << opened.error();
  auto tex = RenderTexture::Create(256, 256, 16);
  std::vector<uint8_t> first;
  while (d.DecodeNext()) {
    d.ConvertTo(*tex);
    // The texture is overwritten by each conversion, so the first picture is copied out. The count
    // already includes the frame just decoded, hence 1 and not 0.
    if (d.framesDecoded() == 1) first.assign(tex->pixels().begin(), tex->pixels().end());
  }
  EXPECT_EQ(d.framesDecoded(), 24);
  // The picture moves: the last frame differs from the first, and it is opaque.
  std::vector<uint8_t> last(tex->pixels().begin(), tex->pixels().end());
  EXPECT_NE(first, last);
  EXPECT_EQ(tex->GetPixel(10, 10).a, 255);
  // Rewinding starts over at frame 0 with the same picture.
  ASSERT_TRUE(d.Rewind());
  ASSERT_TRUE(d.DecodeNext());
  d.ConvertTo(*tex);
  EXPECT_EQ(std::vector<uint8_t>(tex->pixels().begin(), tex->pixels().end()), first);
}

// Three calls in a row need the file, yet one error is expected: a failed read is remembered and
// not tried and logged again for each question.
TEST_F(VideoClipTest, UnreadableFilesReadAsEmptyAndAreReportedOnce) {
  auto garbage = TempFile("garbage.webm");
  std::ofstream(garbage, std::ios::binary) << std::string(3000, 'x');
  auto empty = TempFile("empty.webm");
  // The temporary stream closes at the end of the statement, so the empty file exists on disk
  // before a clip tries to open it.
  std::ofstream(empty, std::ios::binary).flush();
  struct Case {
    std::string path;
    std::string fragment;
  } cases[] = {
      {"/no/such/dir/clip.webm", "cannot open '/no/such/dir/clip.webm'"},
      {garbage.string(), "cannot open '" + garbage.string() + "'"},
      {empty.string(), "cannot open '" + empty.string() + "'"},
      {"", "no file path"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.path);
    // A capture for each case keeps the count of errors from adding up over the loop.
    LogCapture log;
    VideoClip broken("Broken", c.path);
    EXPECT_EQ(broken.length(), 0.0);
    EXPECT_EQ(broken.frameCount(), 0);
    EXPECT_FALSE(broken.Load());
    // Fatal on purpose: the message of the next check indexes the first log text, which has to
    // exist.
    ASSERT_EQ(log.texts(LogLevel::Error).size(), 1u);
    EXPECT_TRUE(log.Contains("VideoClip 'Broken': " + c.fragment)) << log.texts()[0];
  }
  std::filesystem::remove(garbage);
  std::filesystem::remove(empty);
}

TEST_F(VideoClipTest, RelativePathsResolveAgainstTheBaseDirectory) {
  MediaDirectory::Set(THUDDER_SOURCE_DIR);
  VideoClip c("Head", "content/clips/head_1.webm");
  EXPECT_EQ(c.frameCount(), 24);
  VideoClip absolute("Counter", kCounter);
  EXPECT_EQ(absolute.resolvedPath(), std::filesystem::path(kCounter));
  // The base directory is static state that outlives this test, so it is emptied again. The
  // counter's path needs no base, as the check above shows.
  MediaDirectory::Set({});
  // A new path forgets the old one's figures.
  c.setPath(kCounter);
  EXPECT_FALSE(c.isLoaded());
  EXPECT_EQ(c.frameCount(), 12);
}

TEST_F(VideoPlayerTest, PlaysAtRealTimeSpeedUnderSlowMotionAndStopsOnTheLastFrame) {
  VideoPlayer* player = MakePlayer(kCounter);
  Time::SetTimeScale(0.2f);
  player->Play();
  ASSERT_TRUE(player->isPlaying());
  EXPECT_EQ(player->frame(), 0);
  EXPECT_EQ(CounterFrame(*target), 0);  // frame 0 is up at once
  EXPECT_DOUBLE_EQ(player->length(), 1.0);

  // 1/60 s frames: at 12 frames a second a new picture is due every fifth frame of real time.
  for (int f = 1; f <= 59; ++f) {
    rt.Frame(1.0 / 60.0);
    // Five frames of 1/60 s make the 1/12 s that one clip frame lasts, so integer division gives
    // the due frame: 4 / 5 = 0, 5 / 5 = 1, 59 / 5 = 11. Had the player followed game time at scale
    // 0.2, it would have reached only frame 2 by then.
    int due = f / 5;
    ASSERT_EQ(player->frame(), due) << "after " << f << " frames";
    ASSERT_EQ(CounterFrame(*target), due) << "after " << f << " frames";
    ASSERT_TRUE(player->isPlaying());
  }
  EXPECT_NEAR(player->time(), 59.0 / 60.0, 1e-5);
  EXPECT_NEAR(Time::time(), 0.2 * 59.0 / 60.0, 1e-4);  // game time crawled meanwhile

  rt.Frame(1.0 / 60.0);  // one second of real time: the end
  EXPECT_FALSE(player->isPlaying());
  EXPECT_EQ(player->frame(), 11);
  EXPECT_EQ(CounterFrame(*target), 11);
  uint64_t version = target->version();
  rt.Frame(1.0 / 60.0);
  EXPECT_EQ(target->version(), version);  // a stopped player writes nothing
  EXPECT_EQ(CounterFrame(*target), 11);
}

TEST_F(VideoPlayerTest, WritesTheTargetOncePerNewFrameAndCatchesUpAfterALongFrame) {
  VideoPlayer* player = MakePlayer(kCounter);
  player->Play();
  // Taken after Play, which itself writes frame 0; the counts below are for later writes alone.
  uint64_t v0 = target->version();
  for (int f = 0; f < 4; ++f) rt.Frame(1.0 / 60.0);  // still frame 0
  EXPECT_EQ(target->version(), v0);
  rt.Frame(1.0 / 60.0);  // frame 1 due
  EXPECT_EQ(target->version(), v0 + 1);
  // The clock goes from 5/60 s to about 0.383 s, and 0.383 × 12 = 4.6, so frame 4 is due.
  rt.Frame(0.3);  // skips frames 2 to 4: one write, of frame 4
  EXPECT_EQ(player->frame(), 4);
  EXPECT_EQ(CounterFrame(*target), 4);
  EXPECT_EQ(target->version(), v0 + 2);
}

TEST_F(VideoPlayerTest, LoopingWrapsToTheFirstFrames) {
  VideoPlayer* player = MakePlayer(kCounter, /*looping=*/true);
  player->Play();
  // 1.5 s of real time in 0.1 s frames (a tenth of a second is 1.2 clip frames).
  for (int f = 0; f < 15; ++f) rt.Frame(0.1);
  EXPECT_TRUE(player->isPlaying());
  EXPECT_EQ(player->loopCount(), 1);
  // The time is counted within the current pass: 1.5 s less one whole pass of 1 s leaves 0.5 s,
  // and 0.5 × 12 = frame 6. Another second below adds one loop and lands on the same frame.
  EXPECT_NEAR(player->time(), 0.5, 1e-5);
  EXPECT_EQ(player->frame(), 6);
  EXPECT_EQ(CounterFrame(*target), 6);
  for (int f = 0; f < 10; ++f) rt.Frame(0.1);
  EXPECT_EQ(player->loopCount(), 2);
  EXPECT_EQ(CounterFrame(*target), 6);
}

TEST_F(VideoPlayerTest, StopRewindsAndDisablingStops) {
  VideoPlayer* player = MakePlayer(kCounter);
  player->Play();
  // Half a second of playing: 30 / 60 × 12 = frame 6.
  for (int f = 0; f < 30; ++f) rt.Frame(1.0 / 60.0);
  EXPECT_EQ(player->frame(), 6);
  player->Stop();
  EXPECT_FALSE(player->isPlaying());
  EXPECT_EQ(player->time(), 0.0);
  rt.Frame(1.0 / 60.0);
  EXPECT_EQ(CounterFrame(*target), 6);  // the picture stays

  player->Play();  // from the start again
  EXPECT_EQ(player->frame(), 0);
  EXPECT_EQ(CounterFrame(*target), 0);
  player->Play();  // already playing: no restart
  for (int f = 0; f < 12; ++f) rt.Frame(1.0 / 60.0);
  player->Play();
  // Twelve frames are 0.2 s, and 0.2 × 12 = 2.4, so frame 2. A restart by either of the extra Play
  // calls would show here as a lower frame.
  EXPECT_EQ(player->frame(), 2);

  // Disabling ends playback and enabling does not resume it; the frame number stays where it was.
  player->setEnabled(false);
  EXPECT_FALSE(player->isPlaying());
  player->setEnabled(true);
  rt.Frame(1.0 / 60.0);
  EXPECT_EQ(player->frame(), 2);
}

// Headless runs turn picture decoding off: the player keeps the same clock, frames, loops and
// end, and leaves its target alone.
TEST_F(VideoPlayerTest, WithoutPictureDecodingTheClockFramesAndEndStayTheSame) {
  // What the player reports after one runtime frame. The defaulted comparison lets whole runs be
  // compared as vectors.
  struct Step {
    int64_t frame, loops;
    bool playing;
    bool operator==(const Step&) const = default;
  };
  for (bool looping : {false, true}) {
    std::vector<Step> with, without;
    for (bool decode : {true, false}) {
      // A static switch shared by all players, so it is set before the player is made and put back
      // to true after both runs.
      VideoPlayer::SetDecodePictures(decode);
      VideoPlayer* player = MakePlayer(kCounter, looping);
      uint64_t version = target->version();
      player->Play();
      auto& steps = decode ? with : without;
      for (int f = 0; f < 100; ++f) {
        // Fifteen frames of 0.15 s and 85 of 1/60 s add up to about 3.67 s. That is past the end
        // of the one-second clip without looping, and several wraps with it, so both ways of
        // reaching the end are compared.
        rt.Frame(f % 7 == 0 ? 0.15 : 1.0 / 60.0);  // a few long frames skip pictures
        steps.push_back({player->frame(), player->loopCount(), player->isPlaying()});
      }
      if (!decode) {
        EXPECT_EQ(target->version(), version) << "looping " << looping;
      }
      // Each pass makes its own player, so the old one is removed before the next begins.
      Object::Destroy(player->gameObject());
    }
    VideoPlayer::SetDecodePictures(true);
    EXPECT_EQ(with.back().playing, looping);
    EXPECT_TRUE(with == without) << "looping " << looping;
  }
}

TEST_F(VideoPlayerTest, ScalesIntoATargetOfAnotherSizeAndFillsANewTargetAtOnce) {
  VideoPlayer* player = MakePlayer(kClips + "torso_1.webm");
  player->Play();
  for (int f = 0; f < 12; ++f) rt.Frame(1.0 / 24.0);
  EXPECT_EQ(player->frame(), 12);
  auto big = RenderTexture::Create(256, 256, 16);
  player->setTargetTexture(big);
  // Version 1 is the new texture before any write, so 2 means exactly one.
  EXPECT_EQ(big->version(), 2u);  // drawn once, without waiting for the next frame
  // The small target holds the same picture scaled down: each of its pixels is close to the
  // mean of the 4 × 4 block it stands for (sharp outlines aside, hence the tolerance).
  int close = 0, total = 0;
  // A sparse grid of 11 × 11 = 121 pixels is enough. The largest index, 62, maps to 62 × 4 + 3 =
  // 251 in the big texture, still inside its 256.
  for (int y = 2; y < 64; y += 6)
    for (int x = 2; x < 64; x += 6) {
      int sum[3] = {0, 0, 0};
      for (int dy = 0; dy < 4; ++dy)
        for (int dx = 0; dx < 4; ++dx) {
          RenderTexture::Rgba b = big->GetPixel(x * 4 + dx, y * 4 + dy);
          sum[0] += b.r, sum[1] += b.g, sum[2] += b.b;
        }
      RenderTexture::Rgba s = target->GetPixel(x, y);
      ++total;
      if (std::abs(s.r - sum[0] / 16) < 20 && std::abs(s.g - sum[1] / 16) < 20 && std::abs(s.b - sum[2] / 16) < 20)
        ++close;
    }
  // With 121 samples the bound is 90, so at least 91 have to match on all three channels.
  EXPECT_GT(close, total * 3 / 4) << close << " of " << total;
}

TEST_F(VideoPlayerTest, MissingClipsAndFilesAreLoggedAndNothingPlays) {
  LogCapture log;
  auto* player = GameObject::Create("picture")->AddComponent<VideoPlayer>();
  player->Play();
  EXPECT_FALSE(player->isPlaying());
  EXPECT_TRUE(log.Contains("VideoPlayer on 'picture': no clip to play"));

  VideoPlayer* broken = MakePlayer("/no/such/clip.webm");
  broken->Play();
  rt.Frame(1.0 / 60.0);
  EXPECT_FALSE(broken->isPlaying());
  // Frame -1 stands for no picture shown yet, which sets it apart from frame 0.
  EXPECT_EQ(broken->frame(), -1);
  EXPECT_EQ(broken->length(), 0.0);
  EXPECT_TRUE(log.Contains("VideoClip 'clip': cannot open '/no/such/clip.webm'"));
  EXPECT_EQ(target->version(), 1u);  // untouched
}

TEST_F(VideoPlayerTest, ATruncatedFilePlaysWhatItHoldsAndEnds) {
  auto cut = TempFile("cut.webm");
  {
    std::ifstream in(kClips + "feet_1.webm", std::ios::binary);
    std::string bytes((std::istreambuf_iterator<char>(in)), {});
    // The block closes the input stream, and the temporary output stream closes with its
    // statement, so the shortened file is complete before the player opens it.
    std::ofstream(cut, std::ios::binary) << bytes.substr(0, bytes.size() / 2);
  }
  LogCapture log;
  VideoPlayer* player = MakePlayer(cut.string());
  player->Play();
  // The count comes from the frames the file still holds, not from the full clip's 24.
  int64_t frames = player->frameCount();
  EXPECT_GT(frames, 0);
  EXPECT_LT(frames, 24);
  // Sixty steps are 2.5 s, more than the whole clip lasts, so a player that never ends fails the
  // next check instead of hanging the test.
  for (int f = 0; f < 60 && player->isPlaying(); ++f) rt.Frame(1.0 / 24.0);
  EXPECT_FALSE(player->isPlaying());
  EXPECT_GE(player->frame(), 0);
  EXPECT_LE(player->frame(), frames - 1);
  std::filesystem::remove(cut);
}

// The table sits on the edges: 8192 is accepted and 8193 refused, as are zero and negative sizes.
// A refusal returns null and logs one error; an accepted texture logs none and starts with zeroed
// pixels, alpha included.
TEST(RenderTextureTest, SizesAndDepthsOutsideTheSupportedRangeAreRefused) {
  struct Case {
    int w, h, depth;
    bool ok;
  } cases[] = {
      {256, 256, 16, true}, {1, 1, 0, true},      {8192, 1, 32, true},  {0, 256, 16, false},
      {256, -1, 16, false}, {8193, 1, 16, false}, {256, 256, 8, false}, {256, 256, 15, false},
  };
  for (const Case& c : cases) {
    LogCapture log;
    auto t = RenderTexture::Create(c.w, c.h, c.depth);
    EXPECT_EQ(t != nullptr, c.ok) << c.w << "x" << c.h << "/" << c.depth;
    EXPECT_EQ(log.texts(LogLevel::Error).size(), c.ok ? 0u : 1u);
    if (t) {
      EXPECT_EQ(t->pixels().size(), static_cast<size_t>(c.w) * c.h * 4);
      EXPECT_EQ(t->GetPixel(0, 0), (RenderTexture::Rgba{0, 0, 0, 0}));
    }
  }
}

TEST(RenderTextureTest, WritesBumpTheVersion) {
  auto t = RenderTexture::Create(4, 2, 24);
  EXPECT_EQ(t->version(), 1u);
  t->Clear(Color(1, 0.5f, 0, 1));
  EXPECT_EQ(t->version(), 2u);
  // Half intensity is 0.5 × 255 = 127.5, which is rounded up to 128.
  EXPECT_EQ(t->GetPixel(3, 1), (RenderTexture::Rgba{255, 128, 0, 255}));
  t->SetPixel(1, 1, {1, 2, 3, 4});
  EXPECT_EQ(t->version(), 3u);
  // Pixels lie row by row with four bytes each and no padding: row 1, column 1 of a texture 4 wide
  // starts at byte 20, and byte 22 is its blue, 3.
  EXPECT_EQ(t->pixels()[(1 * 4 + 1) * 4 + 2], 3);
  t->SetPixel(9, 9, {1, 2, 3, 4});  // outside: ignored
  EXPECT_EQ(t->version(), 3u);
  // Reading outside is allowed too and gives a zero pixel.
  EXPECT_EQ(t->GetPixel(-1, 0), (RenderTexture::Rgba{}));
}

TEST(RenderTextureTest, ATargetIsReleasedWithItsLastUser) {
  Runtime rt;
  auto clip = rt.AddAsset(std::make_unique<VideoClip>("clip", kCounter));
  // A weak pointer watches the texture without keeping it alive, so it expires as soon as the last
  // real owner lets go.
  std::weak_ptr<RenderTexture> watch;
  std::shared_ptr<RenderTexture> shownByAnImage;
  GameObject* go = GameObject::Create("picture");
  {
    auto t = RenderTexture::Create(64, 64, 16);
    watch = t;
    shownByAnImage = t;
    auto* player = go->AddComponent<VideoPlayer>();
    player->setClip(clip);
    player->setTargetTexture(std::move(t));
    player->Play();
  }
  rt.Frame(1.0 / 60.0);
  shownByAnImage.reset();
  EXPECT_FALSE(watch.expired());  // still the player's output
  // A new target for the next video replaces the old one, which goes.
  go->GetComponent<VideoPlayer>()->setTargetTexture(RenderTexture::Create(64, 64, 16));
  EXPECT_TRUE(watch.expired());

  watch = go->GetComponent<VideoPlayer>()->targetTexture();
  Object::Destroy(go);
  // The check waits for one more frame, so the release need not happen inside Destroy itself.
  rt.Frame(1.0 / 60.0);
  EXPECT_TRUE(watch.expired());  // destroyed with the player
}

}  // namespace
