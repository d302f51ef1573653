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

// The playing half. Four phases of at least kPhase seconds, each timed from the change that
// began it (a late wake-up lengthens a phase, never shortens the next):
//   0: both tones;  1: the high tone stopped;  2: the low tone's group at a quarter gain;
//   3: the low tone stopped too (silence), then the device closes.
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
  auto last = Clock::now(), changed = last;
  int phase = 0;
  while (phase < 4) {
    std::this_thread::sleep_for(std::chrono::milliseconds(5));
    auto now = Clock::now();
    rt.Frame(std::chrono::duration<double>(now - last).count());
    last = now;
    if (std::chrono::duration<double>(now - changed).count() < kPhase) continue;
    changed = now;
    ++phase;
    if (phase == 1) b->Stop();
    if (phase == 2) tones->setGain(0.25f);  // reaches the voice at the end of the next frame
    if (phase == 3) a->Stop();
  }
  EXPECT_FALSE(a->isPlaying());
  EXPECT_FALSE(b->isPlaying());
  // Closing the device ends the recording at once; leave the silence time to be written.
  std::this_thread::sleep_for(std::chrono::duration<double>(kPhase));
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
  env.emplace_back("ALSOFT_DRIVERS=wave");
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

  // The recording in blocks of a tenth of a second: whole periods of both tones at any
  // device rate, so each tone's measure in a block ignores the other tone.
  struct Heard {
    double rms, low, high;
  };
  const size_t block = static_cast<size_t>(rate / 10);
  std::vector<Heard> heard;
  for (size_t from = 0; from + block <= mono.size(); from += block)
    heard.push_back({Rms(mono, from, block), ToneAmplitude(mono, from, block, kLowHz, rate),
                     ToneAmplitude(mono, from, block, kHighHz, rate)});

  // The phases begin where the levels change, wherever the scheduling put the changes: the
  // first block with both tones, the first without the high tone, the first with the low
  // tone well under its earlier level, the first silent one.
  const auto next = [&](size_t from, auto&& test) {
    while (from < heard.size() && !test(heard[from])) ++from;
    return from;
  };
  size_t begin[5];
  begin[0] = next(0, [](const Heard& h) { return h.low > 0.1 && h.high > 0.1; });
  ASSERT_LT(begin[0] + 1, heard.size()) << "the two tones were never heard together";
  begin[1] = next(begin[0], [](const Heard& h) { return h.high < 0.05; });
  const double lowLevel = heard[begin[0] + 1].low;
  begin[2] = next(begin[1], [&](const Heard& h) { return h.low < 0.6 * lowLevel; });
  begin[3] = next(begin[2], [](const Heard& h) { return h.rms < 0.01; });
  begin[4] = heard.size();

  // Each phase is judged on its blocks clear of the changes: a change may fall inside the
  // block before the one that shows it and leaves part of itself in that one.
  std::vector<Heard> phase[4];
  for (int p = 0; p < 4; ++p) {
    size_t last = p == 3 ? begin[4] : begin[p + 1] - 1;  // the recording ends with the device
    for (size_t i = begin[p] + 1; i < last; ++i) phase[p].push_back(heard[i]);
    std::printf("phase %d: blocks %zu-%zu:", p, begin[p], begin[p + 1]);
    for (const Heard& h : phase[p]) std::printf(" (%.4f %.4f %.4f)", h.rms, h.low, h.high);
    std::printf("\n");
    ASSERT_GE(phase[p].size(), 2u) << "phase " << p << " is too short to judge (blocks " << begin[p] << " to "
                                   << begin[p + 1] << " of " << heard.size() << ")";
  }
  for (const Heard& h : phase[0]) {  // both playing: both tones clearly present
    EXPECT_GT(h.low, 0.1);
    EXPECT_GT(h.high, 0.1);
  }
  const double low0 = phase[0][0].low, low1 = phase[1][0].low;
  for (const Heard& h : phase[1]) {  // the stopped high tone is gone; the low one sounds on the same
    EXPECT_LT(h.high, 0.005);
    EXPECT_NEAR(h.low / low0, 1.0, 0.1);
  }
  for (const Heard& h : phase[2]) {  // the group's gain applies on top of the source's volume
    EXPECT_NEAR(h.low / low1, 0.25, 0.05);
    EXPECT_LT(h.high, 0.005);
  }
  for (const Heard& h : phase[3]) EXPECT_LT(h.rms, 0.001);  // everything stopped: silence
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
