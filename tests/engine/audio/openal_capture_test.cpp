// Plays through the real OpenAL back end into OpenAL Soft's file-writing "wave" driver and
// listens to the recording. OpenAL Soft reads its configuration once per process, so the
// playing half runs in a child process started with a configuration that selects the driver.
#include <gtest/gtest.h>
#include <sndfile.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <thread>
#include <vector>

#include "engine/Engine.h"
#include "engine/audio/AudioEngine.h"
#include "engine/audio/AudioMixer.h"
#include "engine/audio/AudioSource.h"

extern char** environ;

using namespace engine;
namespace fs = std::filesystem;

namespace {

constexpr const char* kChildFlag = "THUDDER_OPENAL_CAPTURE_CHILD";
constexpr double kPhase = 0.5;  // seconds per phase of the recording
constexpr float kLowHz = 440.0f, kHighHz = 1250.0f;
constexpr float kAmplitude = 0.5f;

std::unique_ptr<AudioClip> Tone(const char* name, float hz) {
  const int rate = 44100;
  std::vector<float> s(rate);  // one second, a whole number of periods for both tones
  for (int i = 0; i < rate; ++i) s[i] = kAmplitude * std::sin(2.0 * M_PI * hz * i / rate);
  return AudioClip::Create(name, std::move(s), 1, rate);
}

// The playing half. Phases of kPhase seconds, timed from one start so a late wake-up does not
// push the later phases:
//   0: both tones;  1: the high tone stopped;  2: the low tone's group at a quarter gain;
//   3: the low tone stopped too (silence), then a short tail before the device closes.
void PlayPhases() {
  Runtime rt;
  AudioEngine& engine = rt.Service<AudioEngine>();
  ASSERT_TRUE(engine.OpenDevice());
  ASSERT_STREQ(engine.backend().name(), "OpenAL");
  AudioMixer mixer;
  AudioMixerGroup* tones = mixer.AddGroup("Tones");
  auto low = Tone("low", kLowHz), high = Tone("high", kHighHz);
  auto* a = GameObject::Create("a")->AddComponent<AudioSource>();
  auto* b = GameObject::Create("b")->AddComponent<AudioSource>();
  a->setClip(low.get());
  a->setLoop(true);
  a->setOutputAudioMixerGroup(tones);
  b->setClip(high.get());
  b->setLoop(true);
  a->Play();
  b->Play();
  ASSERT_TRUE(a->isPlaying() && b->isPlaying());

  using Clock = std::chrono::steady_clock;
  const auto start = Clock::now();
  auto last = start;
  int phase = 0;
  while (phase < 4) {
    std::this_thread::sleep_for(std::chrono::milliseconds(5));
    auto now = Clock::now();
    rt.Frame(std::chrono::duration<double>(now - last).count());
    last = now;
    double t = std::chrono::duration<double>(now - start).count();
    if (t < (phase + 1) * kPhase) continue;
    ++phase;
    if (phase == 1) b->Stop();
    if (phase == 2) tones->setGain(0.25f);  // reaches the voice at the end of the next frame
    if (phase == 3) a->Stop();
  }
  EXPECT_FALSE(a->isPlaying());
  EXPECT_FALSE(b->isPlaying());
  // Closing the device ends the recording at once; leave it time to write the silence.
  std::this_thread::sleep_for(std::chrono::milliseconds(300));
}

// Amplitude of the `hz` component of `x` (Goertzel).
double ToneAmplitude(const std::vector<float>& x, size_t from, size_t count, double hz, int rate) {
  const double w = 2.0 * M_PI * hz / rate, c = 2.0 * std::cos(w);
  double s1 = 0, s2 = 0;
  for (size_t i = from; i < from + count; ++i) {
    double s0 = x[i] + c * s1 - s2;
    s2 = s1;
    s1 = s0;
  }
  double re = s1 - s2 * std::cos(w), im = s2 * std::sin(w);
  return 2.0 * std::sqrt(re * re + im * im) / static_cast<double>(count);
}

double Rms(const std::vector<float>& x, size_t from, size_t count) {
  double sum = 0;
  for (size_t i = from; i < from + count; ++i) sum += double(x[i]) * x[i];
  return std::sqrt(sum / static_cast<double>(count));
}

TEST(OpenAlCapture, APlayedClipIsAudibleAndAStoppedOneIsNot) {
  if (std::getenv(kChildFlag)) {
    PlayPhases();
    return;
  }

  fs::path dir = fs::temp_directory_path() / ("thudder_capture_" + std::to_string(::getpid()));
  fs::create_directories(dir);
  const fs::path wav = dir / "capture.wav", conf = dir / "alsoft.conf";
  std::ofstream(conf) << "[general]\ndrivers = wave\n[wave]\nfile = " << wav.string() << "\n";

  // The child: this same test, with the driver configured.
  const auto* info = ::testing::UnitTest::GetInstance()->current_test_info();
  std::string filter = std::string("--gtest_filter=") + info->test_suite_name() + "." + info->name();
  std::vector<std::string> env;
  for (char** e = environ; *e; ++e) env.emplace_back(*e);
  env.push_back("ALSOFT_CONF=" + conf.string());
  env.push_back("ALSOFT_DRIVERS=wave");
  env.push_back(std::string(kChildFlag) + "=1");
  std::vector<char*> envp, argv;
  for (auto& e : env) envp.push_back(e.data());
  envp.push_back(nullptr);
  std::string self = fs::read_symlink("/proc/self/exe").string();
  argv = {self.data(), filter.data(), nullptr};
  pid_t pid = 0;
  ASSERT_EQ(posix_spawn(&pid, self.c_str(), nullptr, nullptr, argv.data(), envp.data()), 0);
  int status = 0;
  ASSERT_EQ(waitpid(pid, &status, 0), pid);
  ASSERT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << "the playing process failed";

  // Read the recording and fold it to mono.
  SF_INFO sf{};
  SNDFILE* f = sf_open(wav.string().c_str(), SFM_READ, &sf);
  ASSERT_NE(f, nullptr) << "no recording at " << wav << ": " << sf_strerror(nullptr);
  std::vector<float> frames(static_cast<size_t>(sf.frames * sf.channels));
  sf_count_t got = sf_readf_float(f, frames.data(), sf.frames);
  sf_close(f);
  fs::remove_all(dir);
  std::vector<float> mono(static_cast<size_t>(got));
  for (size_t i = 0; i < mono.size(); ++i) {
    float sum = 0;
    for (int c = 0; c < sf.channels; ++c) sum += frames[i * sf.channels + c];
    mono[i] = sum / static_cast<float>(sf.channels);
  }
  const int rate = sf.samplerate;

  // The recording starts with the device; the sound starts at the first audible sample.
  size_t onset = 0;
  while (onset < mono.size() && std::fabs(mono[onset]) < 0.01f) ++onset;
  ASSERT_LT(onset, mono.size()) << "nothing audible was recorded";
  const auto at = [&](double seconds) { return onset + static_cast<size_t>(seconds * rate); };
  const size_t window = static_cast<size_t>(0.25 * rate);
  ASSERT_GE(mono.size(), at(4 * kPhase)) << "the recording is shorter than the playing";

  // Each phase is judged on its middle, well clear of the moments the changes took effect.
  struct Heard {
    double rms, low, high;
  };
  Heard heard[4];
  for (int p = 0; p < 4; ++p) {
    size_t from = at(p * kPhase + 0.15);
    heard[p] = {Rms(mono, from, window), ToneAmplitude(mono, from, window, kLowHz, rate),
                ToneAmplitude(mono, from, window, kHighHz, rate)};
  }
  // Both playing: both tones clearly present.
  EXPECT_GT(heard[0].rms, 0.1);
  EXPECT_GT(heard[0].low, 0.1);
  EXPECT_GT(heard[0].high, 0.1);
  // The stopped high tone is gone; the low one sounds on at the same level.
  EXPECT_GT(heard[1].low, 0.1);
  EXPECT_LT(heard[1].high, 0.005);
  EXPECT_NEAR(heard[1].low / heard[0].low, 1.0, 0.1);
  // The group's gain applies on top of the source's volume.
  EXPECT_NEAR(heard[2].low / heard[1].low, 0.25, 0.05);
  EXPECT_LT(heard[2].high, 0.005);
  // Everything stopped: silence.
  EXPECT_LT(heard[3].rms, 0.001);
  std::printf("heard (rms, %g Hz, %g Hz): %.4f %.4f %.4f | %.4f %.4f %.4f | %.4f %.4f %.4f | %.5f\n", kLowHz,
              kHighHz, heard[0].rms, heard[0].low, heard[0].high, heard[1].rms, heard[1].low, heard[1].high,
              heard[2].rms, heard[2].low, heard[2].high, heard[3].rms);
}

TEST(OpenAlDevice, WithoutADeviceTheEngineStaysSilentWithOneWarning) {
  if (std::getenv(kChildFlag)) return;  // the capture child has a device
  if (const char* drivers = std::getenv("ALSOFT_DRIVERS"); drivers && *drivers) GTEST_SKIP() << "drivers forced";
  Runtime rt;
  AudioEngine& engine = rt.Service<AudioEngine>();
  LogCapture log;
  bool opened = engine.OpenDevice();
  if (opened) GTEST_SKIP() << "this machine has a sound device";
  EXPECT_STREQ(engine.backend().name(), "null");
  ASSERT_EQ(log.entries().size(), 1u);
  EXPECT_EQ(log.entries()[0].level, LogLevel::Warning);
  EXPECT_NE(log.entries()[0].text.find("sounds play silently"), std::string::npos);
  // Sources still keep time on the silent back end.
  auto clip = AudioClip::Create("c", std::vector<float>(500, 0.0f), 1, 1000);
  auto* s = GameObject::Create("s")->AddComponent<AudioSource>();
  s->setClip(clip.get());
  s->Play();
  rt.Frame(0.25);
  EXPECT_TRUE(s->isPlaying());
  rt.Frame(0.25);
  EXPECT_FALSE(s->isPlaying());
}

}  // namespace
