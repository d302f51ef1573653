/*
 * Checks the mixer's tree of groups: finding groups by path, multiplying gains down from the
 * master group, and carrying the result to a playing voice. The gain a voice really received is
 * read from the null back end. The later tests write stored fields by name through StoredField,
 * then check that the mixer builds its groups from them and that a source resolves its group from
 * a stored mixer and path.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "StoredField.h"
#include "engine/Engine.h"
#include "engine/audio/AudioEngine.h"
#include "engine/audio/AudioMixer.h"
#include "engine/audio/AudioSource.h"
#include "engine/audio/NullAudioBackend.h"
#include "engine/data/TypeRegistry.h"

using namespace engine;

namespace {

// Turns groups into their full paths, so that a mismatch prints readable names and the order of
// the result is checked as well.
std::vector<std::string> Paths(const std::vector<AudioMixerGroup*>& groups) {
  std::vector<std::string> r;
  for (auto* g : groups) r.push_back(g->path());
  return r;
}

// A query matches a group when its slash-separated names equal the last names of the group's path.
// "SFX" therefore finds both Master/SFX and Master/UI/SFX, while "FX" finds neither because names
// are compared whole. Slashes at either end are ignored, and a query with no names left matches
// nothing.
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
  // Master 0.5 * SFX 0.5 * Crowd 0.8 = 0.2; the parent alone comes to 0.25.
  EXPECT_FLOAT_EQ(crowd->effectiveGain(), 0.2f);
  EXPECT_FLOAT_EQ(sfx->effectiveGain(), 0.25f);
  // A negative gain is stored as zero.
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
  // The cast is to a reference, so it throws if the engine runs on another back end.
  auto& backend = dynamic_cast<NullAudioBackend&>(rt.Service<AudioEngine>().backend());
  // Volume 0.5 * SFX 0.5, with Crowd and Master still at 1, gives 0.25.
  EXPECT_FLOAT_EQ(backend.gain(s->voice()), 0.25f);  // applied at once on play
  sfx->setGain(0.2f);
  mixer.masterGroup()->setGain(0.5f);
  rt.Frame(0.01);
  // Volume 0.5 * SFX 0.2 * Master 0.5 = 0.05. The voice is read after a frame, since that is when
  // changed group gains are passed on.
  EXPECT_FLOAT_EQ(backend.gain(s->voice()), 0.05f);
  s->setOutputAudioMixerGroup(nullptr);
  rt.Frame(0.01);
  // Without a group only the source's own volume of 0.5 is left; the master gain no longer
  // applies.
  EXPECT_FLOAT_EQ(backend.gain(s->voice()), 0.5f);
}

}  // namespace

namespace {

using audio_test::StoredField;

TEST(AudioMixer, StoredGroupsAreBuiltOnLoadAndBadParentsReported) {
  Runtime rt;
  auto owned = std::make_unique<AudioMixer>("Main");
  StoredField<float>(*owned, "masterGain") = 0.5f;
  // Each entry holds a name, a parent's name and a gain. An empty parent and "Master" both mean
  // the master group; an unknown parent is reported and the group still goes under the master.
  StoredField<std::vector<AudioMixer::GroupData>>(*owned, "groups") = {
      {"SFX", "", 0.8f}, {"Crowd", "SFX", 0.5f}, {"UI", "Master", 1.0f}, {"Lost", "Nowhere", 1.0f}};
  LogCapture log;
  // The fields must be filled in before this call, because the groups are built from them as the
  // asset is added. Ownership moves to the runtime, so only the returned pointer is used
  // afterwards.
  AudioMixer* mixer = rt.AddAsset(std::move(owned));
  std::vector<std::string> paths;
  for (auto* g : mixer->groups()) paths.push_back(g->path());
  EXPECT_EQ(paths, (std::vector<std::string>{"Master", "Master/SFX", "Master/SFX/Crowd", "Master/UI", "Master/Lost"}));
  // Master 0.5 * SFX 0.8 * Crowd 0.5 = 0.2.
  EXPECT_FLOAT_EQ(mixer->FindMatchingGroups("Crowd").at(0)->effectiveGain(), 0.2f);
  ASSERT_EQ(log.texts(LogLevel::Error).size(), 1u);
  EXPECT_NE(log.texts(LogLevel::Error)[0].find("'Lost'"), std::string::npos);
  EXPECT_NE(log.texts(LogLevel::Error)[0].find("'Nowhere'"), std::string::npos);
}

TEST(AudioMixer, ASourceFindsItsStoredGroupByPathAndForgetsAMixerThatGoes) {
  Runtime rt;
  auto mixer = std::make_unique<AudioMixer>();
  AudioMixerGroup* sfx = mixer->AddGroup("SFX");
  AudioMixerGroup* ui = mixer->AddGroup("UI");
  auto* s = GameObject::Create("s")->AddComponent<AudioSource>();
  StoredField<AudioMixer*>(*s, "outputMixer") = mixer.get();
  StoredField<std::string>(*s, "outputGroup") = "SFX";
  EXPECT_EQ(s->outputAudioMixerGroup(), sfx);
  // The field is changed behind the source's back, with no setter called, so a group found earlier
  // must not be returned for the new path.
  StoredField<std::string>(*s, "outputGroup") = "UI";
  EXPECT_EQ(s->outputAudioMixerGroup(), ui);
  StoredField<std::string>(*s, "outputGroup") = "Missing";
  EXPECT_EQ(s->outputAudioMixerGroup(), nullptr);
  EXPECT_EQ(s->outputAudioMixerGroup(), nullptr);      // asked again: still nothing
  AudioMixerGroup* late = mixer->AddGroup("Missing");  // a group added later is found
  EXPECT_EQ(s->outputAudioMixerGroup(), late);
  StoredField<std::string>(*s, "outputGroup") = "Gone";
  EXPECT_EQ(s->outputAudioMixerGroup(), nullptr);
  s->setOutputAudioMixerGroup(sfx);  // and the other way: setting the group stores its path
  EXPECT_EQ(StoredField<std::string>(*s, "outputGroup"), "Master/SFX");
  mixer.reset();
  EXPECT_EQ(s->outputAudioMixerGroup(), nullptr);
  // The stored pointer itself must be cleared, not just the lookup result, or it would dangle once
  // the mixer is gone.
  EXPECT_EQ(StoredField<AudioMixer*>(*s, "outputMixer"), nullptr);
}

TEST(AudioTypes, AreRegisteredWithTheirStoredFields) {
  for (const char* name : {"AudioSource", "AudioClip", "AudioMixer"})
    EXPECT_NE(TypeRegistry::Instance().Find(name), nullptr) << name;
  AudioSource source;
  EXPECT_FLOAT_EQ(StoredField<float>(source, "volume"), 1.0f);
  EXPECT_FLOAT_EQ(StoredField<float>(source, "pitch"), 1.0f);
  // If the field were missing, StoredField would return a default value that passes this check,
  // but it would already have recorded a failure.
  EXPECT_FALSE(StoredField<bool>(source, "loop"));
  EXPECT_EQ(StoredField<AudioClip*>(source, "clip"), nullptr);
  AudioClip clip("c", "sounds/Kick.wav");
  EXPECT_EQ(StoredField<std::string>(clip, "path"), "sounds/Kick.wav");
}

}  // namespace
