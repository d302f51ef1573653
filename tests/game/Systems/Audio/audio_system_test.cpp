/*
 * Drives the audio system through a real runtime, with silent clips and JSON content, and checks
 * which clips sound and which are registered after each action. The fixture loads the content and
 * initialises the system; tests then play and stop sound assets, advance frames of 0.1 s and read
 * the result back as sorted clip names. Further tests cover the switches, late files, random
 * draws, routing and error reports. The last part works without the fixture: it checks the
 * records, the source helpers, type registration and the faults that validation finds in sound
 * content.
 */
#include <gtest/gtest.h>
#include <sndfile.h>
#include <unistd.h>

#include <algorithm>
#include <filesystem>
#include <functional>
#include <map>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

#include "engine/Engine.h"
#include "engine/audio/AudioEngine.h"
#include "engine/audio/AudioMixer.h"
#include "engine/audio/AudioSource.h"
#include "engine/core/LateFiles.h"
#include "engine/data/AssetDatabase.h"
#include "engine/data/TypeRegistry.h"
#include "engine/data/Validation.h"
#include "game/Systems/Audio/AudioData.h"
#include "game/Systems/Audio/AudioSystem.h"
#include "game/Systems/Audio/Extensions.h"
#include "game/Systems/Core/ReactiveVariables/BoolVariable.h"

using namespace engine;
using Orvane::Systems::Audio::AudioData;
using Orvane::Systems::Audio::ClipData;
using Orvane::Systems::Audio::Sounds;
using Quintel::Systems::Audio::AudioSystem;
using Quintel::Systems::Audio::Extensions;

namespace {

// The sound assets every case works with, as the content files would hold them. Clip lengths:
// A, B, C 1 s; Hum 0.5 s; Cheer and Groan 2 s. Pitch ranges are 1 so timing is exact.
const char* kAssets = R"({"assets": [
  {"type": "AudioMixer", "name": "Mixer",
   "fields": {"groups": [{"name": "SFX"}, {"name": "Crowd", "parent": "SFX"}, {"name": "Music"}]}},
  {"type": "BoolVariable", "name": "SoundOn", "fields": {"defaultValue": true, "val": true}},
  {"type": "BoolVariable", "name": "MusicOn", "fields": {"defaultValue": true, "val": true}},
  {"type": "AudioSystem", "name": "AudioSystem",
   "fields": {"audioSourceTemplate": "AudioSourceTemplate", "audioMixer": "Mixer", "_soundOn": "SoundOn",
              "_musicOn": "MusicOn", "_musicChannel": "Music"}},
  {"type": "AudioData", "name": "TuneMusic", "fields": {"audioSystem": "AudioSystem", "mixerChannel": "Music",
    "isLoop": true, "sounds": [{"clips": [{"clip": "Tune", "volumeRange": {"x": 1, "y": 1}, "pitchRange": {"x": 1, "y": 1}}]}]}},
  {"type": "AudioData", "name": "Tune2Music", "fields": {"audioSystem": "AudioSystem", "mixerChannel": "Music",
    "isLoop": true, "sounds": [{"clips": [{"clip": "Tune2", "volumeRange": {"x": 1, "y": 1}, "pitchRange": {"x": 1, "y": 1}}]}]}},
  {"type": "AudioData", "name": "One", "fields": {"audioSystem": "AudioSystem", "sounds": [
    {"clips": [{"clip": "A", "volumeRange": {"x": 0.5, "y": 0.9}, "pitchRange": {"x": 1, "y": 1}}]}]}},
  {"type": "AudioData", "name": "Shared", "fields": {"audioSystem": "AudioSystem", "sounds": [
    {"langKey": "hit", "clips": [{"clip": "A", "volumeRange": {"x": 1, "y": 1}, "pitchRange": {"x": 1, "y": 1}}]}]}},
  {"type": "AudioData", "name": "Three", "fields": {"audioSystem": "AudioSystem", "sounds": [
    {"clips": [{"clip": "A", "volumeRange": {"x": 1, "y": 1}, "pitchRange": {"x": 1, "y": 1}},
               {"clip": "B", "volumeRange": {"x": 1, "y": 1}, "pitchRange": {"x": 1, "y": 1}},
               {"clip": "C", "volumeRange": {"x": 1, "y": 1}, "pitchRange": {"x": 1, "y": 1}}]}]}},
  {"type": "AudioData", "name": "Persist", "fields": {"audioSystem": "AudioSystem", "useDifferentAudioSource": true,
    "sounds": [{"clips": [{"clip": "A", "volumeRange": {"x": 0.2, "y": 0.4}, "pitchRange": {"x": 1, "y": 1}}]}]}},
  {"type": "AudioData", "name": "Loop", "fields": {"audioSystem": "AudioSystem", "isLoop": true, "sounds": [
    {"clips": [{"clip": "Hum", "volumeRange": {"x": 1, "y": 1}, "pitchRange": {"x": 1, "y": 1}}]}]}},
  {"type": "AudioData", "name": "Crowd", "fields": {"audioSystem": "AudioSystem", "mixerChannel": "Crowd", "sounds": [
    {"langKey": "Congrats", "clips": [{"clip": "Cheer", "volumeRange": {"x": 1, "y": 1}, "pitchRange": {"x": 1, "y": 1}}]},
    {"langKey": "Oh", "clips": [{"clip": "Groan", "volumeRange": {"x": 1, "y": 1}, "pitchRange": {"x": 1, "y": 1}}]}]}},
  {"type": "AudioData", "name": "LateMusic", "fields": {"audioSystem": "AudioSystem", "mixerChannel": "Music",
    "isLoop": true, "sounds": [{"clips": [{"clip": "LateTune", "volumeRange": {"x": 1, "y": 1}, "pitchRange": {"x": 1, "y": 1}}]}]}},
  {"type": "AudioData", "name": "LateHit", "fields": {"audioSystem": "AudioSystem", "sounds": [
    {"clips": [{"clip": "LateTune", "volumeRange": {"x": 1, "y": 1}, "pitchRange": {"x": 1, "y": 1}}]}]}},
  {"type": "AudioData", "name": "Unrouted", "fields": {"audioSystem": "AudioSystem", "mixerChannel": "Nowhere", "sounds": [
    {"clips": [{"clip": "B", "volumeRange": {"x": 1, "y": 1}, "pitchRange": {"x": 1, "y": 1}}]}]}}
]})";

// The template source routes to SFX unless an asset names another channel.
const char* kTemplate = R"({"components": [{"type": "AudioSource",
  "fields": {"volume": 1, "outputMixer": "Mixer", "outputGroup": "SFX"}}]})";

// Gives each test a fresh runtime with the clips, assets and template loaded and the system
// initialised. The helpers look things up by name and sum up the state as text, so an expectation
// can be written as "A,Tune".
class AudioSystemTest : public ::testing::Test {
 protected:
  void SetUp() override {
    // A fixed seed makes the random volume and pitch draws the same on each run, which tests
    // comparing drawn values rely on.
    Random::InitState(7);
    // The clips are mono at 1000 samples per second, so the sample count is the length in
    // milliseconds: 0.5 s for Hum gives 500 samples. They are silent, as the tests look at playing
    // state and not at output.
    for (auto [name, seconds] : {std::pair{"A", 1.0},
                                 {"B", 1.0},
                                 {"C", 1.0},
                                 {"Hum", 0.5},
                                 {"Cheer", 2.0},
                                 {"Groan", 2.0},
                                 {"Tune", 1.0},
                                 {"Tune2", 1.0}})
      rt.AddAsset(AudioClip::Create(name, std::vector<float>(static_cast<size_t>(seconds * 1000), 0.0f), 1, 1000));
    // A clip read from a file, for the sounds whose file comes late.
    lateFile = std::filesystem::temp_directory_path() / ("thudder_late_" + std::to_string(::getpid()) + ".wav");
    // The content refers to this clip like the others, but its samples come from a path where no
    // file has been written yet. The process id in the name keeps test processes running side by
    // side from sharing the file.
    rt.AddAsset(std::make_unique<AudioClip>("LateTune", lateFile.string()));
    db = std::make_unique<AssetDatabase>(
        ContentSource::Memory({{"assets/audio.json", kAssets}, {"templates/AudioSourceTemplate.json", kTemplate}}));
    bool loaded = db->LoadAssets(rt);
    // Load errors are listed before the assertion below ends the setup, so a broken asset is named
    // in the test output.
    for (auto& e : db->errors()) ADD_FAILURE() << e.ToString();
    ASSERT_TRUE(loaded);
    system = rt.FindAsset<AudioSystem>("AudioSystem");
    ASSERT_NE(system, nullptr);
    system->Initialize();
  }

  // The name must exist, since a reference is returned. The check uses EXPECT because gtest's
  // ASSERT macros can only return from functions without a return value.
  AudioData& Data(const std::string& name) {
    auto* d = rt.FindAsset<AudioData>(name);
    EXPECT_NE(d, nullptr) << name;
    return *d;
  }
  AudioClip* Clip(const std::string& name) { return rt.FindAsset<AudioClip>(name); }
  // At time scale 1, ten frames play a 1 s clip at pitch 1 to its end and five frames reach its
  // middle.
  void Run(int frames) {
    for (int i = 0; i < frames; ++i) rt.Frame(0.1);
  }

  // Whether the object is on its way out (destroyed itself or under an object that is).
  static bool Doomed(const GameObject* g) {
    // Walks up through the parents because the destroy request may sit on the holder alone: its
    // sources still exist until the frame is over, yet they must no longer count as sounding.
    for (; g; g = g->parentObject())
      if (g->destroyRequested()) return true;
    return false;
  }
  // The sources that are sounding, by clip name, sorted (a clip layered twice shows twice).
  std::string Sounding() {
    // Searches the scene and not the system's entries, so a source that plays without being
    // registered is found too, and a clip playing on two sources shows up twice.
    std::vector<std::string> names;
    for (GameObject* root : rt.activeScene().rootObjects())
      for (AudioSource* s : root->GetComponentsInChildren<AudioSource>(true))
        if (!Doomed(s->gameObject()) && s->isPlaying()) names.push_back(s->clip()->name());
    return Join(names);
  }
  // The clips that have an entry, sorted.
  std::string Entries() {
    // Reads just the keys, so a clip is listed even when its source has finished or is gone.
    // Comparing this with Sounding() separates "registered" from "audible".
    std::vector<std::string> names;
    for (auto& [clip, source] : system->audioSources) names.push_back(clip->name());
    return Join(names);
  }
  // Sorting makes the text independent of the order in which sources or entries were visited; no
  // names give an empty string.
  static std::string Join(std::vector<std::string> names) {
    std::sort(names.begin(), names.end());
    std::string r;
    for (auto& n : names) r += (r.empty() ? "" : ",") + n;
    return r;
  }

  // Removing a file that was never written is no error, so this suits the tests that leave the
  // late file alone.
  void TearDown() override { std::filesystem::remove(lateFile); }

  // Members are destroyed in reverse order, so the runtime, declared first, outlives the database
  // that loaded into it.
  Runtime rt;
  std::unique_ptr<AssetDatabase> db;
  // Borrowed from the runtime, which is where SetUp looks it up.
  AudioSystem* system = nullptr;
  std::filesystem::path lateFile;
};

// One step of a scenario and what is heard (and registered) after it. "-" skips a check.
//   play ASSET [KEY] | stop ASSET [KEY] | stopall | run FRAMES (0.1 s each) | scale S | init
//   kill: the holder object is destroyed behind the system's back (as a scene unload would)
struct Step {
  const char* op;
  const char* sounding;
  // Left out of a step, this skips the check of the entries. An empty string does check: it
  // demands that no clip is registered.
  const char* entries = "-";
};
struct Scenario {
  const char* name;
  // Steps build on each other and time adds up. With "scale 0.5", the first "run 10" passes 1 s of
  // real time but 0.5 s of game time: the sound is over and the entry remains, so a play does
  // nothing. The second "run 10" completes the second of game time and frees the clip.
  std::vector<Step> steps;
};

// All scenarios run on one runtime and one set of assets, so the loop has to undo whatever a
// scenario leaves behind: entries, sources, time scale and the turn counters.
TEST_F(AudioSystemTest, Scenarios) {
  // In the scenario with three rapid plays, the turns go A, B, C and then A again. A is still
  // registered, so the fourth play is silent, but the count has moved to 4. The play after the
  // wait therefore takes 4 % 3 = 1, which is B. Had the silent play not counted, A would sound
  // there.
  const Scenario scenarios[] = {
      {"clips are handed out in turn whatever the timing or stops",
       {{"play Three", "A"},
        {"run 10", ""},
        {"play Three", "B"},
        {"stop Three", "", ""},
        {"play Three", "C"},
        {"run 10", ""},
        {"play Three", "A"}}},
      {"a one-shot clip still registered is not played again",
       {{"play One", "A", "A"}, {"run 5", "A"}, {"play One", "A"}, {"run 5", "", ""}, {"play One", "A", "A"}}},
      {"three rapid plays sound together; a fourth plays nothing but moves the turn",
       {{"play Three", "A"},
        {"play Three", "A,B"},
        {"play Three", "A,B,C"},
        {"play Three", "A,B,C", "A,B,C"},
        {"run 10", "", ""},
        {"play Three", "B"}}},
      {"a persistent clip restarts on its one source and keeps its entry",
       {{"play Persist", "A", "A"},
        {"run 5", "A"},
        {"play Persist", "A", "A"},
        {"run 5", "A"},
        {"run 5", "", "A"},
        {"play Persist", "A", "A"}}},
      {"a looping one-shot plays until stopped; plays meanwhile do nothing",
       {{"play Loop", "Hum"},
        {"run 30", "Hum", "Hum"},
        {"play Loop", "Hum"},
        {"stop Loop", "", ""},
        {"play Loop", "Hum", "Hum"},
        {"stopall", "", ""},
        {"run 1", ""},
        {"play Loop", "Hum"}}},
      {"assets sharing a clip share its entry",
       {{"play One", "A"}, {"play Shared", "A", "A"}, {"run 10", "", ""}, {"play Shared", "A"}, {"play One", "A"}}},
      {"a stop during the wait frees the clip; the old wait leaves the new play alone",
       {{"play One", "A"},
        {"run 5", "A"},
        {"stop One", "", ""},
        {"play One", "A", "A"},
        {"run 5", "A", "A"},
        {"run 5", "", ""}}},
      {"the entry lasts the clip's length in game time, outlasting the sound in slow motion",
       {{"scale 0.5", "-"},
        {"play One", "A"},
        {"run 10", "", "A"},
        {"play One", "", "A"},
        {"run 10", "", ""},
        {"play One", "A"}}},
      {"two keys play in the same frame",
       {{"play Crowd Congrats", "Cheer"}, {"play Crowd Oh", "Cheer,Groan", "Cheer,Groan"}}},
      {"a new initialisation drops the entries and the old sources",
       {{"play One", "A"},
        {"play Loop", "A,Hum"},
        {"init", "", ""},
        {"play One", "A", "A"},
        {"run 5", "A", "A"},
        {"run 5", "", ""}}},
      {"sources that went with their scene free their clips",
       {{"play Persist", "A"},
        {"play Loop", "A,Hum"},
        {"kill", "", "A,Hum"},
        {"play Persist", "A"},
        {"play Loop", "A,Hum", "A,Hum"}}},
  };
  for (const Scenario& sc : scenarios) {
    SCOPED_TRACE(sc.name);
    // Drops the entries and sources of the scenario before. The time scale must be reset as well,
    // because the slow motion scenario leaves it at 0.5, and the one frame lets the old holder be
    // destroyed before the first step.
    system->Initialize();
    Time::SetTimeScale(1);
    Run(1);
    int index = 0;
    // The scenario with a stop during the wait shows why time matters here: One starts at 0 s, is
    // stopped and replayed at 0.5 s, and at 1.0 s the first wait would have ended. The clip must
    // still be registered then and go at 1.5 s, one full length after the second play.
    for (const Step& step : sc.steps) {
      SCOPED_TRACE(testing::Message() << "step " << ++index << ": " << step.op);
      std::istringstream in(step.op);
      // Words missing from the step leave their strings empty. An empty b selects the overload
      // without a key, so "play Crowd" and "play Crowd Oh" take different paths.
      std::string op, a, b;
      in >> op >> a >> b;
      if (op == "play")
        b.empty() ? Data(a).Play() : Data(a).Play(b);
      else if (op == "stop")
        b.empty() ? Data(a).Stop() : Data(a).Stop(b);
      else if (op == "stopall")
        system->StopAll();
      else if (op == "run")
        Run(std::stoi(a));
      else if (op == "scale")
        Time::SetTimeScale(std::stof(a));
      else if (op == "init")
        system->Initialize();
      else if (op == "kill") {
        // Only the holder is destroyed; the system is not told and its entries stay, which is why
        // the step expects "A,Hum" registered with nothing sounding. The frame carries the
        // destruction out.
        Object::Destroy(system->audioSourcesParent()->gameObject());
        Run(1);
      } else
        FAIL() << "unknown step";
      // The conversion to std::string compares the text; comparing the two char pointers directly
      // would compare addresses.
      if (std::string(step.sounding) != "-") {
        EXPECT_EQ(Sounding(), step.sounding);
      }
      if (std::string(step.entries) != "-") {
        EXPECT_EQ(Entries(), step.entries);
      }
    }
    system->StopAll();
    // The turn is kept in the asset, not in the system. Without this reset, Three would begin its
    // next scenario at B after the four plays of the first one, and the expected letters would
    // depend on the order of the scenarios.
    for (auto* d : {&Data("One"), &Data("Shared"), &Data("Three"), &Data("Persist"), &Data("Loop"), &Data("Crowd")})
      for (Sounds& s : d->sounds) s.lastPlayed = 0;
  }
}

// The player's switches: sound off stops and silences every effect but not the music, music
// off the other way round. A level's music takes over from other music and goes on, the same
// source, when the next level has the same.
TEST_F(AudioSystemTest, SoundAndMusicSwitchesAndTheMusicHandOver) {
  using Orvane::Systems::Core::ReactiveVariables::BoolVariable;
  auto* sound = rt.FindAsset<BoolVariable>("SoundOn");
  auto* music = rt.FindAsset<BoolVariable>("MusicOn");
  ASSERT_TRUE(sound && music);
  // No frame is run in this test, so whatever changes between two checks is the direct effect of
  // the calls and not of time passing. One names no channel and counts as an effect; TuneMusic
  // plays on the Music channel.
  Data("One").Play();
  system->PlayMusic(&Data("TuneMusic"));
  EXPECT_EQ(Sounding(), "A,Tune");
  // Kept to compare identity later: a restart on another source would sound the same but give a
  // different pointer.
  AudioSource* tune = system->audioSources[Clip("Tune")].get();
  ASSERT_NE(tune, nullptr);
  EXPECT_EQ(tune->outputAudioMixerGroup()->name(), "Music");

  sound->SetValue(false);
  EXPECT_EQ(Sounding(), "Tune");
  Data("One").Play();
  EXPECT_EQ(Sounding(), "Tune");
  // Asking for the music that is already playing must leave its source in place, while the
  // different music below must replace it.
  system->PlayMusic(&Data("TuneMusic"));
  EXPECT_EQ(system->audioSources[Clip("Tune")].get(), tune);
  system->PlayMusic(&Data("Tune2Music"));
  EXPECT_EQ(Sounding(), "Tune2");

  music->SetValue(false);
  EXPECT_EQ(Sounding(), "");
  system->PlayMusic(&Data("TuneMusic"));
  EXPECT_EQ(Sounding(), "");
  sound->SetValue(true);
  // This play works only because switching the sound off freed clip A. No time has passed, so an
  // entry left from the first play would make the one-shot do nothing.
  Data("One").Play();
  EXPECT_EQ(Sounding(), "A");
  music->SetValue(true);
  system->PlayMusic(&Data("TuneMusic"));
  EXPECT_EQ(Sounding(), "A,Tune");
}

// Music whose file is on its way (the browser brings it after the start) begins once the file
// is there, unless other music, a stop or the music switch came first; a one-shot sound whose
// file is not there yet is left out. None of it is reported.
TEST_F(AudioSystemTest, MusicOnItsWayBeginsWhenItsFileArrivesUnlessSomethingCameFirst) {
  using Orvane::Systems::Core::ReactiveVariables::BoolVariable;
  auto* sound = rt.FindAsset<BoolVariable>("SoundOn");
  auto* music = rt.FindAsset<BoolVariable>("MusicOn");
  ASSERT_TRUE(sound && music);
  // What happens between the request and the arrival of the file, with the sounds expected on
  // either side of the arrival.
  struct Case {
    const char* name;
    std::function<void()> meanwhile;
    const char* before;  // what sounds while the file is on its way
    const char* after;   // and once it has arrived
  };
  // The case that asks for the same music twice expects a single "LateTune": two pending requests
  // that both started a source would show the name twice.
  const Case cases[] = {
      {"nothing else", [] {}, "", "LateTune"},
      {"the sound switch (not the music's) goes off", [&] { sound->SetValue(false); }, "", "LateTune"},
      {"other music is asked for", [&] { system->PlayMusic(&Data("TuneMusic")); }, "Tune", "Tune"},
      {"the same music is asked for again", [&] { system->PlayMusic(&Data("LateMusic")); }, "", "LateTune"},
      {"the music switch goes off", [&] { music->SetValue(false); }, "", ""},
      {"it is stopped", [&] { system->StopAudioData(&Data("LateMusic")); }, "", ""},
      {"everything is stopped", [&] { system->StopAll(); }, "", ""},
  };
  // Captures across all the cases, so the two checks at the end cover each of them.
  LogCapture log;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // Clears music that still plays or waits from the previous case. The switches are turned on
    // again afterwards because some cases leave one off.
    system->StopAll();
    sound->SetValue(true);
    music->SetValue(true);
    // The previous case wrote the file, so it has to go before it can be announced as expected
    // again. The announcement in turn comes before the plays, so that they meet a file on its way.
    std::filesystem::remove(lateFile);
    Clip("LateTune")->setPath(lateFile.string());  // unread again
    LateFiles::Expect(lateFile);

    system->PlayMusic(&Data("LateMusic"));
    // Uses the same clip as the music. In the cases that end in silence or with "Tune", it also
    // proves that a one-shot left out for want of its file is not made up for once the file
    // arrives.
    Data("LateHit").Play();
    Run(3);
    c.meanwhile();
    EXPECT_EQ(Sounding(), c.before);

    // Zeroed first, since libsndfile expects the fields a writer does not set to be defined. One
    // channel at 1000 Hz makes the 1000 frames below a clip of 1 s.
    SF_INFO info{};
    info.channels = 1;
    info.samplerate = 1000;
    info.format = SF_FORMAT_WAV | SF_FORMAT_PCM_16;
    SNDFILE* f = sf_open(lateFile.string().c_str(), SFM_WRITE, &info);
    ASSERT_NE(f, nullptr) << sf_strerror(nullptr);
    const std::vector<float> tone(1000, 0.25f);
    sf_writef_float(f, tone.data(), 1000);
    // Closing finishes the header and flushes the data, so it must come before the arrival is
    // announced; otherwise a reader could find an incomplete file.
    sf_close(f);
    LateFiles::Arrived(lateFile);
    Run(2);
    EXPECT_EQ(Sounding(), c.after);
  }
  // The [0] is evaluated only if the check fails, and then the list has at least one text, so an
  // empty log is never indexed.
  EXPECT_TRUE(log.texts(LogLevel::Warning).empty()) << log.texts(LogLevel::Warning)[0];
  EXPECT_TRUE(log.texts(LogLevel::Error).empty()) << log.texts(LogLevel::Error)[0];
}

TEST_F(AudioSystemTest, PersistentReplayRestartsTheSameSourceWithANewVolume) {
  AudioData& persist = Data("Persist");
  persist.Play();
  AudioSource* first = system->audioSources.at(Clip("A")).get();
  ASSERT_NE(first, nullptr);
  float firstVolume = first->volume();
  Run(5);
  // Five frames of 0.1 s at pitch 1 put the playing position at 0.5 s. This gives the restart
  // something to undo: the position has to be back at 0 after the second play.
  EXPECT_NEAR(first->time(), 0.5f, 1e-4);
  persist.Play();
  AudioSource* second = system->audioSources.at(Clip("A")).get();
  EXPECT_EQ(second, first);
  EXPECT_FLOAT_EQ(second->time(), 0.0f);
  EXPECT_NE(second->volume(), firstVolume);  // drawn anew (the seed makes this certain)
  for (float v : {firstVolume, second->volume()}) {
    EXPECT_GE(v, 0.2f);
    EXPECT_LE(v, 0.4f);
  }
}

TEST_F(AudioSystemTest, EachPlayDrawsTheVolumeFirstThenThePitch) {
  // With one seed the two draws are fixed; whichever comes first lands in the volume.
  for (const char* asset : {"Persist", "One"}) {
    SCOPED_TRACE(asset);
    AudioData& data = Data(asset);
    ClipData& clip = data.sounds[0].clips[0];
    clip.volumeRange = {0.1f, 0.9f};
    clip.pitchRange = {0.5f, 1.5f};
    // The seed is set twice: first to draw the reference values in the order volume, pitch, then
    // to replay the same sequence inside Play(). The two ranges differ, so swapped draws would end
    // up with other values.
    Random::InitState(11);
    float volume = Random::Range(0.1f, 0.9f);
    float pitch = Random::Range(0.5f, 1.5f);
    Random::InitState(11);
    data.Play();
    AudioSource* source = system->audioSources.at(Clip("A")).get();
    ASSERT_NE(source, nullptr);
    EXPECT_FLOAT_EQ(source->volume(), volume);
    EXPECT_FLOAT_EQ(source->pitch(), pitch);
    // Both assets use clip A, and a one-shot is skipped while its clip is registered, so the entry
    // must be gone before One has its turn.
    system->StopAll();
  }
}

TEST_F(AudioSystemTest, SourcesAreTemplateCopiesUnderTheHolderRoutedByChannel) {
  EXPECT_EQ(system->audioSourcesParent()->gameObject()->name(), "AudioSourcesParent");
  EXPECT_TRUE(system->IsInitialized());
  // Covers the three routes: a channel that exists in the mixer, a channel name the mixer lacks
  // and no channel at all. The last two keep the group set in the template.
  Data("Crowd").Play("Oh");
  Data("Unrouted").Play();
  Data("One").Play();
  AudioSource* groan = system->audioSources.at(Clip("Groan")).get();
  AudioSource* b = system->audioSources.at(Clip("B")).get();
  AudioSource* a = system->audioSources.at(Clip("A")).get();
  for (AudioSource* s : {groan, b, a}) {
    ASSERT_NE(s, nullptr);
    EXPECT_EQ(s->transform()->parent(), system->audioSourcesParent());
    EXPECT_EQ(s->gameObject()->name(), "AudioSourceTemplate");
  }
  EXPECT_EQ(groan->outputAudioMixerGroup()->path(), "Master/SFX/Crowd");
  EXPECT_EQ(b->outputAudioMixerGroup()->path(), "Master/SFX");  // no such channel: the template's
  EXPECT_EQ(a->outputAudioMixerGroup()->path(), "Master/SFX");  // no channel: the template's

  // A new initialisation replaces the holder; the old one goes with its sources.
  Transform* old = system->audioSourcesParent();
  // The handle turns false once its object is destroyed, which a raw pointer could not show. The
  // old holder is compared by address only and before the frame that removes it.
  Handle<AudioSource> gone = a;
  system->Initialize();
  EXPECT_NE(system->audioSourcesParent(), old);
  EXPECT_TRUE(system->audioSources.empty());
  Run(1);
  EXPECT_FALSE(gone);
}

TEST_F(AudioSystemTest, ReportsKeysThatAreMissingAndStopsOnOneShotAssets) {
  LogCapture log;
  Data("Crowd").Play("Nope");
  // An unknown key is reported but does not silence the asset: the first group, Congrats with the
  // clip Cheer, plays in its place.
  EXPECT_EQ(log.texts(LogLevel::Error), (std::vector<std::string>{": The sound with lang key Nope does not exist"}));
  EXPECT_EQ(Sounding(), "Cheer");  // the first group instead

  // Cleared before each part, since the log is compared as a whole and must hold just the messages
  // of the calls that follow.
  log.Clear();
  Data("Crowd").Stop("Congrats");
  EXPECT_EQ(log.texts(LogLevel::Error),
            (std::vector<std::string>{
                ": You are trying to stop a sound that does not using a different audio source every time"}));
  EXPECT_EQ(Sounding(), "");  // stopped all the same

  log.Clear();
  Data("Persist").Play();
  // The groups of Persist name no key in the content, so they answer to the key a group has from
  // the start, "default".
  Data("Persist").Stop("default");  // a persistent asset may be stopped by key
  EXPECT_TRUE(log.texts(LogLevel::Error).empty());
  EXPECT_EQ(Sounding(), "");
}

TEST_F(AudioSystemTest, DataThatBreaksTheLimitsIsReportedAndStaysSilent) {
  AudioData& one = Data("One");
  struct Case {
    const char* what;
    // A plain function pointer is enough because the lambdas capture nothing; the asset and the
    // system are passed in.
    void (*spoil)(AudioData&, AudioSystem*);
    const char* error;
  };
  const Case cases[] = {
      {"no system", [](AudioData& d, AudioSystem*) { d.audioSystem = nullptr; },
       ": Sound asset One has no audio system to play through"},
      {"no groups", [](AudioData& d, AudioSystem*) { d.sounds.clear(); }, ": Sound asset One has no group 0"},
      {"an empty group", [](AudioData& d, AudioSystem*) { d.sounds[0].clips.clear(); },
       ": Sound asset One: the group default has no clips"},
      {"an entry without a clip", [](AudioData& d, AudioSystem*) { d.sounds[0].clips[0].clip = nullptr; },
       ": Sound asset One: the group default has an entry without a clip"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    // Holds copies of the two fields the cases spoil. They are put back at the end of each round,
    // so every case breaks an otherwise intact asset.
    AudioData saved;
    saved.audioSystem = one.audioSystem;
    saved.sounds = one.sounds;
    c.spoil(one, system);
    LogCapture log;
    // Play and stop both have to cope with the broken data. Only the first message is compared, as
    // the stop may add its own; the size is asserted first so that there is an element to read.
    one.Play();
    one.Stop();
    EXPECT_EQ(Sounding(), "");
    ASSERT_FALSE(log.texts(LogLevel::Error).empty());
    EXPECT_EQ(log.texts(LogLevel::Error)[0], c.error);
    one.audioSystem = saved.audioSystem;
    one.sounds = saved.sounds;
  }
  LogCapture log;
  // One has a single group, so index 5 is out of range. Both this and the null asset must be
  // reported without anything starting to play.
  system->PlayAudioData(&one, 5);
  system->StopAudioData(nullptr);
  EXPECT_EQ(Sounding(), "");
  EXPECT_EQ(log.texts(LogLevel::Error),
            (std::vector<std::string>{": Sound asset One has no group 5",
                                      ": Audio system AudioSystem was asked to stop no sound asset"}));
}

TEST_F(AudioSystemTest, AMissingTemplateStillPlaysOnADefaultSource) {
  // An empty reference stands for content that never set the template. The sound must still be
  // heard, with exactly one error to tell about it.
  system->audioSourceTemplate = TemplateRef();
  LogCapture log;
  Data("One").Play();
  EXPECT_EQ(Sounding(), "A");
  ASSERT_EQ(log.texts(LogLevel::Error).size(), 1u);
  EXPECT_NE(log.texts(LogLevel::Error)[0].find("template is not set"), std::string::npos);
}

TEST(AudioRecords, ClipsComeInTurnAndRangesAreDrawnOnEveryRead) {
  Runtime rt;
  Random::InitState(3);
  Sounds group;
  group.clips.resize(3);
  auto a = AudioClip::Create("a", {}, 1, 1000), b = AudioClip::Create("b", {}, 1, 1000),
       c = AudioClip::Create("c", {}, 1, 1000);
  group.clips[0].clip = a.get();
  group.clips[1].clip = b.get();
  group.clips[2].clip = c.get();
  std::string order;
  // Seven picks from three clips go round twice and start a third time. The counter keeps the
  // number of picks, 7, and is not reduced to an index.
  for (int i = 0; i < 7; ++i) order += group.GetRandomClip().clip->name();
  EXPECT_EQ(order, "abcabca");
  EXPECT_EQ(group.lastPlayed, 7);
  // INT32_MAX % 3 is 1, so the first pick is b. The next count, 2147483648, gives 2 and so c. As a
  // signed number it would have wrapped to a negative value with a negative remainder, which is no
  // valid index; the expectation therefore computes it as uint32_t.
  group.lastPlayed = INT32_MAX;  // the count wraps without a negative turn
  EXPECT_EQ(group.GetRandomClip().clip, group.clips[INT32_MAX % 3].clip);
  EXPECT_EQ(group.GetRandomClip().clip, group.clips[(uint32_t(INT32_MAX) + 1) % 3].clip);
  EXPECT_EQ(Sounds{}.langKey, "default");

  // No clip is needed for the draws: volume and pitch depend on their ranges alone.
  ClipData d{nullptr, {0.25f, 0.75f}, {2.0f, 3.0f}};
  std::vector<float> volumes;
  for (int i = 0; i < 20; ++i) {
    float v = d.Volume(), p = d.Pitch();
    EXPECT_GE(v, 0.25f);
    EXPECT_LE(v, 0.75f);
    EXPECT_GE(p, 2.0f);
    EXPECT_LE(p, 3.0f);
    volumes.push_back(v);
  }
  std::sort(volumes.begin(), volumes.end());
  // std::unique only removes neighbours that are equal, hence the sort. At least 16 of the 20
  // values must differ, which fails if the volume is drawn once and kept, yet tolerates a few
  // repeats.
  EXPECT_GT(std::unique(volumes.begin(), volumes.end()) - volumes.begin(), 15);
}

TEST(AudioExtensions, ChainOnTheSameSourceAndPassNullThrough) {
  Runtime rt;
  auto clip = AudioClip::Create("c", std::vector<float>(1000, 0.0f), 1, 1000);
  auto* s = GameObject::Create("s")->AddComponent<AudioSource>();
  s->setClip(clip.get());
  // Each helper returns the source it was given, which lets the calls nest; they run from the
  // inside out, so the source is set up before it plays. A null source travels through the same
  // chain and comes back as null.
  AudioSource* r = Extensions::PlayAudioSource(
      Extensions::SetLoop(Extensions::SetPitch(Extensions::SetVolume(s, 0.3f), 2.0f), true));
  EXPECT_EQ(r, s);
  EXPECT_FLOAT_EQ(s->volume(), 0.3f);
  EXPECT_FLOAT_EQ(s->pitch(), 2.0f);
  EXPECT_TRUE(s->loop());
  EXPECT_TRUE(s->isPlaying());
  EXPECT_EQ(Extensions::PlayAudioSource(Extensions::SetVolume(nullptr, 1.0f)), nullptr);
}

TEST(AudioRegistration, TheSoundTypesAreKnownByName) {
  // These names are the "type" values used in the content, so a type missing from the registry
  // could not be created from it.
  for (const char* name : {"AudioSystem", "AudioData"}) EXPECT_NE(TypeRegistry::Instance().Find(name), nullptr) << name;
}

}  // namespace

namespace {

// Validates straight from the content, keyed by path, without a runtime or loading the assets. The
// faults are returned in the order validation gives them.
std::vector<std::string> Faults(std::map<std::string, std::string> files) {
  AssetDatabase db(ContentSource::Memory(std::move(files)));
  std::vector<std::string> out;
  for (auto& f : Validate(db).faults) out.push_back(f.ToString());
  return out;
}

TEST(AudioContentChecks, SoundDataTheSystemReliesOnIsCheckedWhereItIsDefined) {
  auto faults = Faults({
      {"assets/audio.json", R"({"assets": [
        {"type": "AudioClip", "name": "A", "fields": {"path": "sounds/A.wav"}},
        {"type": "AudioSystem", "name": "Fine", "fields": {"audioSourceTemplate": "Source"}},
        {"type": "AudioSystem", "name": "NoTemplate"},
        {"type": "AudioSystem", "name": "Silent", "fields": {"audioSourceTemplate": "Plain"}},
        {"type": "AudioData", "name": "Good", "fields": {"audioSystem": "Fine", "sounds": [
          {"langKey": "Congrats", "clips": [{"clip": "A"}]}, {"langKey": "Oh", "clips": [{"clip": "A"}]}]}},
        {"type": "AudioData", "name": "Broken", "fields": {"sounds": [
          {"langKey": "Hit", "clips": []}, {"langKey": "Hit", "clips": [{"clip": "A"}, {"clip": null}]}]}},
        {"type": "AudioData", "name": "Empty", "fields": {"audioSystem": "Fine"}}
      ]})"},
      {"templates/Source.json", R"({"name": "Source", "components": [{"type": "AudioSource"}]})"},
      {"templates/Plain.json", R"({"name": "Plain"})"},
  });
  // Fragments of the messages, in the order of the assets: NoTemplate, Silent, four for Broken,
  // then Empty. Fine and Good have no line here because they must pass. The faults are not sorted,
  // so reordering the assets or the checks means reordering this list.
  std::vector<std::string> expected = {
      "audioSourceTemplate is not set",
      "audioSourceTemplate 'Plain' has no AudioSource",
      "audioSystem is not set: the sound cannot play",
      "sounds[0] ('Hit') has no clips",
      "sounds[1].clips[1] has no clip",
      "sounds[1]: the key 'Hit' is already used by sounds[0], so this group never plays",
      "sounds is empty: there is no group to play",
  };
  // Stops the test on a different count, so the loop below cannot index past the end, and prints
  // the faults found.
  ASSERT_EQ(faults.size(), expected.size()) << ::testing::PrintToString(faults);
  for (size_t i = 0; i < expected.size(); ++i) {
    // rfind with start position 0 can match only at the very beginning, which makes it a "starts
    // with" test: each fault must name the file that defines the asset.
    EXPECT_EQ(faults[i].rfind("assets/audio.json", 0), 0u) << faults[i];
    EXPECT_NE(faults[i].find(expected[i]), std::string::npos) << faults[i];
  }
}

}  // namespace
