#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/Engine.h"
#include "engine/audio/AudioEngine.h"
#include "engine/audio/AudioMixer.h"
#include "engine/audio/AudioSource.h"
#include "engine/audio/NullAudioBackend.h"

using namespace engine;

namespace {

std::vector<std::string> Paths(const std::vector<AudioMixerGroup*>& groups) {
  std::vector<std::string> r;
  for (auto* g : groups) r.push_back(g->path());
  return r;
}

TEST(AudioMixer, FindMatchingGroupsMatchesWholeTrailingNames) {
  AudioMixer mixer;
  AudioMixerGroup* sfx = mixer.AddGroup("SFX");
  AudioMixerGroup* ui = mixer.AddGroup("UI");
  mixer.AddGroup("SFX", ui);
  mixer.AddGroup("Crowd", sfx);
  mixer.AddGroup("Music");

  using P = std::vector<std::string>;
  const std::pair<const char*, P> cases[] = {
      {"SFX", P{"Master/SFX", "Master/UI/SFX"}},
      {"UI/SFX", P{"Master/UI/SFX"}},
      {"Master/SFX", P{"Master/SFX"}},
      {"/SFX/Crowd/", P{"Master/SFX/Crowd"}},
      {"Master", P{"Master"}},
      {"FX", P{}},
      {"sfx", P{}},  // names are case-sensitive
      {"Music/SFX", P{}},
      {"", P{}},
      {"/", P{}},
  };
  for (auto& [path, expected] : cases) EXPECT_EQ(Paths(mixer.FindMatchingGroups(path)), expected) << path;
}

TEST(AudioMixer, ChildGainsMultiplyTheirParents) {
  AudioMixer mixer;
  AudioMixerGroup* sfx = mixer.AddGroup("SFX");
  AudioMixerGroup* crowd = mixer.AddGroup("Crowd", sfx);
  mixer.masterGroup()->setGain(0.5f);
  sfx->setGain(0.5f);
  crowd->setGain(0.8f);
  EXPECT_FLOAT_EQ(crowd->effectiveGain(), 0.2f);
  EXPECT_FLOAT_EQ(sfx->effectiveGain(), 0.25f);
  crowd->setGain(-1.0f);
  EXPECT_FLOAT_EQ(crowd->gain(), 0.0f);
  AudioMixer other;
  AudioMixerGroup* stray = mixer.AddGroup("Stray", other.masterGroup());  // not ours: under our master
  EXPECT_EQ(stray->parent(), mixer.masterGroup());
}

TEST(AudioMixer, TheGroupGainReachesThePlayingVoiceEachFrame) {
  Runtime rt;
  AudioMixer mixer;
  AudioMixerGroup* sfx = mixer.AddGroup("SFX");
  AudioMixerGroup* crowd = mixer.AddGroup("Crowd", sfx);
  auto clip = AudioClip::Create("c", std::vector<float>(1000, 0.0f), 1, 1000);
  auto* s = GameObject::Create("s")->AddComponent<AudioSource>();
  s->setClip(clip.get());
  s->setVolume(0.5f);
  s->setOutputAudioMixerGroup(crowd);
  sfx->setGain(0.5f);
  s->Play();
  auto& backend = dynamic_cast<NullAudioBackend&>(rt.Service<AudioEngine>().backend());
  EXPECT_FLOAT_EQ(backend.gain(s->voice()), 0.25f);  // applied at once on play
  sfx->setGain(0.2f);
  mixer.masterGroup()->setGain(0.5f);
  rt.Frame(0.01);
  EXPECT_FLOAT_EQ(backend.gain(s->voice()), 0.05f);
  s->setOutputAudioMixerGroup(nullptr);
  rt.Frame(0.01);
  EXPECT_FLOAT_EQ(backend.gain(s->voice()), 0.5f);
}

}  // namespace
