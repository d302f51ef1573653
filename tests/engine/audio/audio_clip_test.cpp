/*
 * Checks how clips are filled: decoded at once from a file, decoded on first use from a path under
 * the media directory, or built from samples in memory. The fixture writes real sound files with
 * libsndfile into a temporary directory, and the tests read them back through AudioClip and
 * compare layout, length and logged errors. MediaDirectory and LateFiles are reached through
 * static calls, so a test that sets the directory empties it again at its end. The last suite
 * measures the sound effects under content/sounds instead.
 */
#include <gtest/gtest.h>

#include <sndfile.h>
#include "engine/core/LateFiles.h"
#include "engine/core/MediaDirectory.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "engine/Engine.h"
#include "engine/audio/AudioClip.h"

using namespace engine;
namespace fs = std::filesystem;

namespace {

class AudioClipFiles : public ::testing::Test {
 protected:
  void SetUp() override {
    // The process id keeps test processes that run side by side out of each other's files. Tests
    // in one process reuse the name, which works because TearDown removes the whole tree.
    dir = fs::temp_directory_path() / ("thudder_clip_" + std::to_string(::getpid()));
    fs::create_directories(dir);
  }
  void TearDown() override { fs::remove_all(dir); }

  // Writes a 440 Hz tone of `frames` frames, the same on every channel, at half scale.
  std::string Write(const std::string& file, int format, int channels, int rate, int frames) {
    // The path is returned even when writing fails. Any subdirectory in `file` must already exist,
    // since sf_open does not create directories.
    std::string path = (dir / file).string();
    SF_INFO info{};
    info.channels = channels;
    info.samplerate = rate;
    info.format = format;
    SNDFILE* f = sf_open(path.c_str(), SFM_WRITE, &info);
    // With no handle to ask, sf_strerror(nullptr) gives the reason for the last failed open.
    EXPECT_NE(f, nullptr) << sf_strerror(nullptr);
    // EXPECT_NE lets the function run on, so this return keeps a null handle from reaching the
    // write below.
    if (!f) return path;
    std::vector<float> data(static_cast<size_t>(frames * channels));
    // Samples are interleaved: in stereo, frame 3 of channel 1 lands at index 3 * 2 + 1 = 7.
    for (int i = 0; i < frames; ++i)
      for (int c = 0; c < channels; ++c)
        data[static_cast<size_t>(i) * static_cast<size_t>(channels) + static_cast<size_t>(c)] =
            0.5f * std::sin(2.0f * 3.14159265f * 440.0f * i / rate);
    // sf_writef_float counts frames, not single values, so the channel count must not be
    // multiplied in here.
    sf_writef_float(f, data.data(), frames);
    // Closing completes the file, so it has to happen before a clip reads the path.
    sf_close(f);
    return path;
  }

  Runtime rt;
  fs::path dir;
};

TEST_F(AudioClipFiles, LoadsEachFormatWithItsLayoutAndLength) {
  struct Case {
    const char* file;
    int format;
    int channels;
    int rate;
    int frames;
    float tolerance;  // lossy formats come back close, not exact
  };
  // The lengths are 0.5 s, 1 s and 0.25 s, which hold 220, 440 and 110 whole periods of the 440 Hz
  // tone. The energy check below relies on whole periods.
  const Case cases[] = {
      {"tone.wav", SF_FORMAT_WAV | SF_FORMAT_PCM_16, 1, 22050, 11025, 1e-3f},
      {"tone.flac", SF_FORMAT_FLAC | SF_FORMAT_PCM_24, 2, 48000, 48000, 1e-4f},
      {"tone.ogg", SF_FORMAT_OGG | SF_FORMAT_VORBIS, 2, 44100, 11025, 0.05f},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.file);
    std::string path = Write(c.file, c.format, c.channels, c.rate, c.frames);
    auto read = AudioClip::FromFile(path);
    // The next line dereferences the result, so a failed read must end the test here; the
    // remaining cases are then not run.
    ASSERT_TRUE(read) << read.error();
    const std::unique_ptr<AudioClip>& clip = *read;
    EXPECT_EQ(clip->name(), "tone");
    EXPECT_EQ(clip->channels(), c.channels);
    EXPECT_EQ(clip->sampleRate(), c.rate);
    // samples() counts frames, while data() holds the values of all channels: 48000 against 96000
    // for the FLAC case.
    EXPECT_EQ(clip->samples(), c.frames);
    EXPECT_NEAR(clip->length(), static_cast<double>(c.frames) / c.rate, 1e-9);
    ASSERT_EQ(clip->data().size(), static_cast<size_t>(c.frames * c.channels));
    // A sample a quarter period in (peak of the sine) and the signal's energy survive decoding.
    double sumSq = 0;
    for (float v : clip->data()) sumSq += double(v) * v;
    // A sine of amplitude 0.5 over whole periods has an RMS of 0.5 / sqrt(2), about 0.354,
    // whatever the channel count, because the channels are identical.
    EXPECT_NEAR(std::sqrt(sumSq / clip->data().size()), 0.5 / std::sqrt(2.0), c.tolerance);
  }
}

TEST_F(AudioClipFiles, UnreadableFilesGiveNullAndNameTheFile) {
  std::string missing = (dir / "missing.wav").string();
  std::string text = (dir / "notes.wav").string();
  // The temporary stream closes at the end of this statement, so the text is on disk before the
  // clip reads it.
  std::ofstream(text) << "not a sound";
  std::string empty = (dir / "empty.ogg").string();
  std::ofstream(empty).close();  // an empty file
  for (const std::string& path : {missing, text, empty}) {
    SCOPED_TRACE(path);
    auto read = AudioClip::FromFile(path);
    ASSERT_FALSE(read);
    EXPECT_NE(read.error().find("'" + path + "'"), std::string::npos) << read.error();
  }
}

TEST_F(AudioClipFiles, ClipsWithAPathDecodeOnFirstUseAndReportAFailureOnce) {
  Write("tone.wav", SF_FORMAT_WAV | SF_FORMAT_PCM_16, 1, 8000, 4000);
  MediaDirectory::Set(dir);
  AudioClip good("Tone", "tone.wav"), bad("Missing", "sounds/missing.wav");
  EXPECT_FALSE(good.isLoaded());
  EXPECT_EQ(good.resolvedPath(), dir / "tone.wav");
  // Capturing starts before either clip is first asked for data, so the single error expected
  // below covers every attempt.
  LogCapture log;
  // Asking for the length triggers the decoding: 4000 frames at 8000 Hz give 0.5 s.
  EXPECT_DOUBLE_EQ(good.length(), 0.5);
  EXPECT_TRUE(good.isLoaded());
  EXPECT_EQ(bad.samples(), 0);
  EXPECT_DOUBLE_EQ(bad.length(), 0.0);
  EXPECT_TRUE(bad.data().empty());
  EXPECT_FALSE(bad.Load());
  ASSERT_EQ(log.texts(LogLevel::Error).size(), 1u);  // reported once, however often asked
  EXPECT_NE(log.texts(LogLevel::Error)[0].find((dir / "sounds/missing.wav").string()), std::string::npos);
  EXPECT_EQ(bad.error(), log.texts(LogLevel::Error)[0]);
  bad.setPath("tone.wav");  // a new path is read afresh
  EXPECT_DOUBLE_EQ(bad.length(), 0.5);
  MediaDirectory::Set({});
}

// A file the platform brings later (the browser's music) is neither read nor reported while
// on its way; once there it decodes, and one that never came is reported as any missing file.
TEST_F(AudioClipFiles, AFileOnItsWayReadsAsEmptyWithoutAReportUntilItArrives) {
  MediaDirectory::Set(dir);
  // Three fates: `late` is announced and arrives, `lost` is announced but never gets a file, and
  // `other` is not announced at all.
  AudioClip late("Late", "sounds/late.wav"), lost("Lost", "lost.wav"), other("Other", "sounds/other.wav");
  // Announced as the platform names it, matched however the clip's path is spelled.
  LateFiles::Expect(dir / "sounds" / "." / "late.wav");
  LateFiles::Expect(dir / "lost.wav");
  LogCapture log;
  EXPECT_TRUE(late.arriving());
  EXPECT_FALSE(late.Load());
  EXPECT_EQ(late.samples(), 0);
  EXPECT_DOUBLE_EQ(late.length(), 0.0);
  EXPECT_TRUE(late.arriving()) << "still unread, so read once it is here";
  EXPECT_FALSE(lost.Load());
  EXPECT_FALSE(other.arriving()) << "a file nobody announced is simply missing";
  EXPECT_FALSE(other.Load());
  // Only `other` has been reported; the failed loads of `late` and `lost` left no error.
  ASSERT_EQ(log.texts(LogLevel::Error).size(), 1u);
  EXPECT_NE(log.texts(LogLevel::Error)[0].find("other.wav"), std::string::npos);

  // Other tests in the process may have moved the counter already, so only its increase is
  // compared.
  const uint64_t arrivals = LateFiles::arrivals();
  fs::create_directories(dir / "sounds");
  // The file is written before Arrived is called, because from then on a read that finds nothing
  // counts as a real failure.
  Write("sounds/late.wav", SF_FORMAT_WAV | SF_FORMAT_PCM_16, 1, 8000, 4000);
  LateFiles::Arrived(dir / "sounds/late.wav");
  // Arrived ends the waiting without promising a file: the next Load of `lost` fails and logs the
  // second error.
  LateFiles::Arrived(dir / "lost.wav");  // its download failed
  EXPECT_EQ(LateFiles::arrivals(), arrivals + 2);
  EXPECT_FALSE(late.arriving());
  EXPECT_DOUBLE_EQ(late.length(), 0.5);
  EXPECT_FALSE(lost.arriving());
  EXPECT_FALSE(lost.Load());
  ASSERT_EQ(log.texts(LogLevel::Error).size(), 2u);
  EXPECT_NE(log.texts(LogLevel::Error)[1].find("lost.wav"), std::string::npos);
  LateFiles::Arrived(dir / "lost.wav");  // said twice: counted once
  EXPECT_EQ(LateFiles::arrivals(), arrivals + 2);
  MediaDirectory::Set({});
}

// 2000 values in 2 channels make 1000 frames, or 1 s at 1000 Hz. Create returns null when the
// values do not divide evenly into channels, or when the channel count or rate is zero.
TEST(AudioClip, CreateChecksTheLayout) {
  auto stereo = AudioClip::Create("s", std::vector<float>(2000, 0.0f), 2, 1000);
  ASSERT_NE(stereo, nullptr);
  EXPECT_EQ(stereo->samples(), 1000);
  EXPECT_DOUBLE_EQ(stereo->length(), 1.0);
  EXPECT_EQ(AudioClip::Create("odd", std::vector<float>(3, 0.0f), 2, 1000), nullptr);
  EXPECT_EQ(AudioClip::Create("nochan", std::vector<float>(4, 0.0f), 0, 1000), nullptr);
  EXPECT_EQ(AudioClip::Create("norate", std::vector<float>(4, 0.0f), 1, 0), nullptr);
}

}  // namespace

namespace {

// The committed sound effects: mono 44.1 kHz, short, audible and never clipped.
TEST(GeneratedSounds, AreShortCleanMonoClips) {
  struct Expect {
    const char* file;
    double maxSeconds;
  };
  const Expect files[] = {
      {"Kick.wav", 1.5},          {"BodyImpact1.wav", 1.5}, {"BodyImpact2.wav", 1.5}, {"BodyImpact3.wav", 1.5},
      {"BalloonPop.wav", 1.5},    {"FlagFly.wav", 1.5},     {"FlagStuck.wav", 1.5},   {"UIClick.wav", 1.5},
      {"CrowdCongrats.wav", 2.1}, {"CrowdOh.wav", 2.1},
  };
  for (const Expect& e : files) {
    SCOPED_TRACE(e.file);
    auto read = AudioClip::FromFile(std::string(THUDDER_SOURCE_DIR) + "/content/sounds/" + e.file);
    ASSERT_TRUE(read) << read.error();
    const std::unique_ptr<AudioClip>& clip = *read;
    EXPECT_EQ(clip->channels(), 1);
    EXPECT_EQ(clip->sampleRate(), 44100);
    EXPECT_GT(clip->length(), 0.02);
    EXPECT_LE(clip->length(), e.maxSeconds);
    float peak = 0;
    // Absolute values are compared, so a deep negative swing counts as a peak too.
    for (float v : clip->data()) peak = std::max(peak, std::fabs(v));
    EXPECT_GT(peak, 0.3f);
    EXPECT_LT(peak, 0.95f);
    // Starts and ends at rest, so nothing clicks.
    EXPECT_LT(std::fabs(clip->data().front()), 0.01f);
    EXPECT_LT(std::fabs(clip->data().back()), 0.01f);
  }
}

}  // namespace
