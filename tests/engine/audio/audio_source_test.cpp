/*
 * Plays sources against the null back end and checks position, end of playback, looping, clean-up
 * and the limits of the setters. Time moves only through Runtime::Frame, which is told how long
 * each frame lasted, so the expected positions follow from counting frames. Most tests take a
 * source from NewSource, start it, advance it with Run and then ask the source, the engine or the
 * back end what is left.
 */
#include <gtest/gtest.h>

#include <memory>
#include <vector>

#include "engine/Engine.h"
#include "engine/audio/AudioEngine.h"
#include "engine/audio/AudioMixer.h"
#include "engine/audio/AudioSource.h"
#include "engine/audio/NullAudioBackend.h"

using namespace engine;

namespace {

// A silent clip of the given length (1000 frames a second keeps it small).
std::unique_ptr<AudioClip> Clip(const char* name, double seconds) {
  return AudioClip::Create(name, std::vector<float>(static_cast<size_t>(seconds * 1000), 0.0f), 1, 1000);
}

// Members are destroyed in reverse order, so the clip goes before the runtime, and a source may
// still refer to it at that moment.
class AudioSourceTest : public ::testing::Test {
 protected:
  // The caller does not own the returned source; it lives on its game object, and tests that want
  // it gone destroy that object.
  AudioSource* NewSource(AudioClip* c) {
    auto* s = GameObject::Create("speaker")->AddComponent<AudioSource>();
    s->setClip(c);
    return s;
  }
  // Runs frames of 0.1 s real time.
  void Run(int frames) {
    for (int i = 0; i < frames; ++i) rt.Frame(0.1);
  }
  NullAudioBackend& backend() { return dynamic_cast<NullAudioBackend&>(rt.Service<AudioEngine>().backend()); }

  Runtime rt;
  std::unique_ptr<AudioClip> clip = Clip("one", 1.0);
};

TEST_F(AudioSourceTest, PlaysForTheClipLengthOverPitchAndLoopsWhenAsked) {
  struct Case {
    float pitch;
    bool loop;
    int framesBeforeStop;  // frames of 0.1 s that still hear it; -1: never stops
    float timeAfter3Frames;
  };
  // A clip lasts its length divided by the pitch, and its position is the elapsed time multiplied
  // by the pitch. At pitch 2 the 1 s clip ends after 0.5 s, and three frames put it at 0.3 * 2 =
  // 0.6 s.
  const Case cases[] = {
      {1.0f, false, 9, 0.3f},                            // 1 s: still playing at 0.9 s, done at 1.0 s
      {2.0f, false, 4, 0.6f},                            // 0.5 s
      {0.5f, false, 19, 0.15f},                          // 2 s
      {1.0f, true, -1, 0.3f},   {4.0f, true, -1, 0.2f},  // 1.2 s into a 1 s clip wraps to 0.2
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << "pitch " << c.pitch << " loop " << c.loop);
    AudioSource* s = NewSource(clip.get());
    s->setPitch(c.pitch);
    s->setLoop(c.loop);
    s->Play();
    EXPECT_TRUE(s->isPlaying());
    EXPECT_FLOAT_EQ(s->time(), 0.0f);
    Run(3);
    EXPECT_NEAR(s->time(), c.timeAfter3Frames, 1e-4);
    if (c.framesBeforeStop < 0) {
      // With the three frames before, that is 4.3 s, more than four passes of the clip even at
      // pitch 1.
      Run(40);
      EXPECT_TRUE(s->isPlaying());
    } else {
      // Three frames have already run. At pitch 2 one more reaches 0.4 s, still playing, and the
      // next reaches 0.5 s, the end.
      Run(c.framesBeforeStop - 3);
      EXPECT_TRUE(s->isPlaying());
      Run(1);
      EXPECT_FALSE(s->isPlaying());
      // A source that has finished reports position zero, not the clip's length.
      EXPECT_FLOAT_EQ(s->time(), 0.0f);
    }
    Object::Destroy(s->gameObject());
    // The frame lets the destruction take effect, so the next case starts without this source.
    Run(1);
  }
}

TEST_F(AudioSourceTest, PlayRestartsFromTheBeginningAndStopSilences) {
  AudioSource* s = NewSource(clip.get());
  s->Play();
  Run(6);
  EXPECT_NEAR(s->time(), 0.6f, 1e-4);
  s->Play();  // restart: the whole clip again from here
  EXPECT_TRUE(s->isPlaying());
  EXPECT_FLOAT_EQ(s->time(), 0.0f);
  // Had Play resumed at 0.6 s, the clip would end after four frames; still playing after nine
  // shows that it really restarted.
  Run(9);
  EXPECT_TRUE(s->isPlaying());
  Run(1);
  EXPECT_FALSE(s->isPlaying());

  s->Play();
  Run(2);
  s->Stop();
  EXPECT_FALSE(s->isPlaying());
  EXPECT_FLOAT_EQ(s->time(), 0.0f);
  Run(1);
  s->Play();  // after a stop it starts over too
  EXPECT_FLOAT_EQ(s->time(), 0.0f);
  Run(1);
  EXPECT_NEAR(s->time(), 0.1f, 1e-4);
}

TEST_F(AudioSourceTest, PitchChangeWhilePlayingKeepsThePositionAndChangesTheRate) {
  AudioSource* s = NewSource(clip.get());
  s->Play();
  Run(4);  // 0.4 s in
  s->setPitch(2.0f);
  Run(2);  // +0.4 s of clip
  // 0.4 s at pitch 1 plus 0.2 s at pitch 2 is 0.4 + 0.4 = 0.8 s. Applying the new pitch to all 0.6
  // s would give 1.2 s, past the end.
  EXPECT_NEAR(s->time(), 0.8f, 1e-4);
  Run(1);  // reaches 1.0
  EXPECT_FALSE(s->isPlaying());
}

TEST_F(AudioSourceTest, LoopTurnedOffMidwayEndsAtTheEndOfTheCurrentPass) {
  AudioSource* s = NewSource(clip.get());
  s->setLoop(true);
  s->Play();
  Run(25);  // 2.5 s: third pass, 0.5 s in
  // The end is judged within the current pass. Against the total of 2.5 s the 1 s clip would count
  // as over at once; instead it has 0.5 s, or five frames, to go.
  s->setLoop(false);
  EXPECT_NEAR(s->time(), 0.5f, 1e-4);
  Run(4);
  EXPECT_TRUE(s->isPlaying());
  Run(1);
  EXPECT_FALSE(s->isPlaying());
  s->setLoop(true);  // a finished source stays finished
  EXPECT_FALSE(s->isPlaying());
}

TEST_F(AudioSourceTest, DisabledSourcesCannotPlayAndDisablingStops) {
  AudioSource* s = NewSource(clip.get());
  s->Play();
  s->setEnabled(false);
  EXPECT_FALSE(s->isPlaying());
  // Voice id 0 means that the source holds no voice.
  EXPECT_EQ(s->voice(), 0u);
  EXPECT_EQ(rt.Service<AudioEngine>().sourceCount(), 0);
  {
    // The inner block ends this capture before the second one below begins.
    LogCapture log;
    s->Play();
    EXPECT_FALSE(s->isPlaying());
    ASSERT_EQ(log.texts(LogLevel::Warning).size(), 1u);
    EXPECT_NE(log.texts(LogLevel::Warning)[0].find("'AudioSource'"), std::string::npos);
  }
  s->setEnabled(true);
  AudioSource* empty = NewSource(nullptr);
  LogCapture log;
  empty->Play();
  EXPECT_FALSE(empty->isPlaying());
  EXPECT_TRUE(log.Contains("has no clip"));
}

TEST_F(AudioSourceTest, AnUnloadedClipSilencesItsSources) {
  AudioSource* s = NewSource(clip.get());
  // Looping rules out the clip simply running out, so the voice can only fall silent because the
  // clip went away.
  s->setLoop(true);
  s->Play();
  // The id is kept here so the back end can still be asked about this voice after the source has
  // lost its clip.
  AudioBackend::VoiceId voice = s->voice();
  clip.reset();
  // The source notices at once that its clip is gone, while the voice is checked only after a
  // frame has run.
  EXPECT_FALSE(s->isPlaying());
  EXPECT_EQ(s->clip(), nullptr);
  Run(1);
  EXPECT_FALSE(backend().IsPlaying(voice));  // the voice was detached at the frame's end
}

TEST_F(AudioSourceTest, DestroyedSourcesGiveTheirVoiceBack) {
  AudioSource* a = NewSource(clip.get());
  a->Play();
  EXPECT_EQ(backend().voiceCount(), 1);
  Object::Destroy(a->gameObject());
  // The voice and the engine's entry for the source are checked after a frame, when the
  // destruction has been carried out.
  Run(1);
  EXPECT_EQ(backend().voiceCount(), 0);
  EXPECT_EQ(rt.Service<AudioEngine>().sourceCount(), 0);
}

TEST_F(AudioSourceTest, CopyFromATemplateTakesEverySetting) {
  AudioMixer mixer;
  AudioMixerGroup* sfx = mixer.AddGroup("SFX");
  GameObject* stored = GameObject::CreateDetached("template");  // never in a scene
  auto* tmpl = stored->AddComponent<AudioSource>();
  tmpl->setClip(clip.get());
  // Volume, pitch and loop all differ from the defaults of 1, 1 and off, so a setting that was not
  // copied shows up below.
  tmpl->setVolume(0.4f);
  tmpl->setPitch(1.5f);
  tmpl->setLoop(true);
  tmpl->setOutputAudioMixerGroup(sfx);

  AudioSource* copy = NewSource(nullptr);
  copy->CopySettingsFrom(*tmpl);
  EXPECT_EQ(copy->clip(), clip.get());
  EXPECT_FLOAT_EQ(copy->volume(), 0.4f);
  EXPECT_FLOAT_EQ(copy->pitch(), 1.5f);
  EXPECT_TRUE(copy->loop());
  EXPECT_EQ(copy->outputAudioMixerGroup(), sfx);
  copy->Play();
  // Playing the copy shows that the settings also reach its voice, not just its getters.
  EXPECT_FLOAT_EQ(backend().pitch(copy->voice()), 1.5f);
  EXPECT_TRUE(backend().loop(copy->voice()));
  EXPECT_FALSE(tmpl->isPlaying());
  // The template belongs to no scene, so the test deletes it itself.
  delete stored;
}

TEST_F(AudioSourceTest, SettersClampToTheirRanges) {
  AudioSource* s = NewSource(clip.get());
  // NaN compares false with every bound, so a clamp made of comparisons need not catch it. It is
  // expected to become silence for the volume and normal speed for the pitch.
  const std::pair<float, float> volumes[] = {{-1.0f, 0.0f}, {0.5f, 0.5f}, {3.0f, 1.0f}, {NAN, 0.0f}};
  for (auto [in, out] : volumes) {
    s->setVolume(in);
    EXPECT_FLOAT_EQ(s->volume(), out) << in;
  }
  const std::pair<float, float> pitches[] = {
      {0.0f, AudioSource::kMinPitch}, {-2.0f, AudioSource::kMinPitch}, {100.0f, AudioSource::kMaxPitch}, {NAN, 1.0f}};
  for (auto [in, out] : pitches) {
    s->setPitch(in);
    EXPECT_FLOAT_EQ(s->pitch(), out) << in;
  }
}

}  // namespace
