/*
 * Checks when the audio components play, by raising contacts, overlaps, events and variable
 * changes and then counting the plays of each key of a sound asset. Components are added to an
 * inactive object, given their sound, and only then activated, so enabling sees that setup. Counts
 * add up through a test, so a later expectation includes the plays before it.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "game/Scripts/Audio/CreationSound.h"
#include "game/Scripts/Audio/OnCollisionSound.h"
#include "game/Scripts/Audio/OnTriggerSound.h"
#include "game/Scripts/Audio/PlayerSoundsHandler.h"
#include "game/Systems/Core/EventBus/EventManager.h"
#include "game/Systems/Core/EventBus/GameEvents.h"
#include "tests/game/support/LevelFixture.h"

using namespace engine;
using leveltest::AudioData;
using Orvane::Thudder::Scripts::Events::EventManager;
using ov_thudder::Scripts::Audio::OnCollisionSound;
using ov_thudder::Scripts::Audio::OnTriggerSound;
using testsupport::SetField;

namespace {

class SoundTest : public leveltest::LevelFixture {
 protected:
  // Builds a trigger zone or a solid crate that carries the sound component T. The object stays
  // inactive until both fields are written, so the component is never enabled half set up. Callers
  // change further fields on the live component, so their tests rely on those being read when a
  // report arrives.
  template <class T>
  T* Sounding(AudioData* data, const std::string& tag, bool trigger) {
    GameObject* g = trigger ? Trigger("Zone") : Solid("Crate");
    g->SetActive(false);
    T* s = g->AddComponent<T>();
    SetField(*s, "_audioData", data);
    SetField(*s, "_onCollisionTag", tag);
    g->SetActive(true);
    return s;
  }
};

// The two kinds differ in their defaults: a contact sound stops after one play, an overlap sound
// plays on. An empty tag differs too: it lets contacts through, so three strangers give one play
// under the default limit, but it blocks overlaps, so three give none.
TEST_F(SoundTest, PlayLimitsCountMatchingReportsOnly) {
  struct Case {
    const char* what;
    bool trigger;
    const char* tag;
    int limit;  // -100: the kind's default
    int matching, others;
    int expectedPlays;
  } cases[] = {
      {"contact, default limit", false, "Player", -100, 3, 2, 1},
      {"contact, limit 3", false, "Player", 3, 5, 4, 3},
      {"contact, limit 0 plays on", false, "Player", 0, 4, 1, 4},
      {"contact, negative limit plays on", false, "Player", -2, 4, 0, 4},
      {"contact, empty tag accepts any", false, "", -100, 0, 3, 1},
      {"overlap, default limit plays on", true, "Player", -100, 4, 2, 4},
      {"overlap, limit 2", true, "Player", 2, 4, 1, 2},
      {"overlap, empty tag accepts none", true, "", -100, 0, 3, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    // A sound of its own for each case keeps the plays of earlier cases out of the count.
    AudioData* data = Sound(std::string("Crash ") + c.what, {"default"});
    GameObject* reporter = nullptr;
    if (c.trigger) {
      auto* s = Sounding<OnTriggerSound>(data, c.tag, true);
      if (c.limit != -100) SetField(*s, "_playLimit", static_cast<int32_t>(c.limit));
      reporter = s->gameObject();
    } else {
      auto* s = Sounding<OnCollisionSound>(data, c.tag, false);
      if (c.limit != -100) SetField(*s, "_playLimit", static_cast<int32_t>(c.limit));
      reporter = s->gameObject();
    }
    GameObject* other = c.trigger ? Trigger("Ball", "Balls") : Solid("Wall", "Ground");
    // The strangers report first, so one that used up the limit would show: with limit 3, four of
    // them ahead of five matching contacts must still leave three plays.
    for (int i = 0; i < c.others; ++i) c.trigger ? Overlap(reporter, other) : Contact(reporter, other);
    for (int i = 0; i < c.matching; ++i) c.trigger ? Overlap(reporter, body) : Contact(reporter, body);
    EXPECT_EQ(Plays(data, "default"), c.expectedPlays);
  }
}

TEST_F(SoundTest, AKeyListPlaysEachGroupAtOnceAndAMissingKeyFallsBackToTheFirst) {
  AudioData* data = Sound("Crash", {"Wood", "Glass", "Metal"});
  auto* s = Sounding<OnCollisionSound>(data, "Player", false);
  SetField(*s, "_audioKeysToPlay", std::vector<std::string>{"Glass", "Metal"});
  Contact(s->gameObject(), body);
  EXPECT_EQ(Plays(data, "Wood"), 0);
  EXPECT_EQ(Plays(data, "Glass"), 1);
  EXPECT_EQ(Plays(data, "Metal"), 1);

  // The second component shares the same sound, so Wood going from 0 to 1 is the fallback's play
  // alone.
  auto* missing = Sounding<OnCollisionSound>(data, "Player", false);
  SetField(*missing, "_audioKeysToPlay", std::vector<std::string>{"Rubber"});
  LogCapture log;
  Contact(missing->gameObject(), body);
  EXPECT_EQ(Plays(data, "Wood"), 1);
  EXPECT_TRUE(log.Contains("The sound with lang key Rubber does not exist"));
}

TEST_F(SoundTest, TheKickSoundsAtOnceAndTheCrowdTwoGameSecondsAfterTheLanding) {
  AudioData* kick = Sound("BallsHit", {"default"});
  AudioData* crowd = Sound("LevelEnd", {"Congrats", "Oh"});
  GameObject* g = GameObject::Create("PlayerSounds");
  g->SetActive(false);
  auto* h = g->AddComponent<PlayerSoundsHandler>();
  SetField(*h, "_playerHitGround", ground);
  SetField(*h, "_levelEndAudio", crowd);
  SetField(*h, "_ballsHitAudio", kick);
  g->SetActive(true);

  EventManager::Raise(Thudder_Event({0, 1, 1}));
  EXPECT_EQ(Plays(kick, "default"), 1);
  ground->SetValue(false);  // the reset at a level's start
  // Long enough at normal speed for the crowd to have sounded, had the change to false started the
  // delay.
  Frames(30);
  EXPECT_EQ(Plays(crowd, "Congrats"), 0);

  ground->SetValue(true);
  Time::SetTimeScale(0.5f);  // slow motion: 2 s of game time take 4 s
  // The bounds fit frames of 0.1 s: 39 frames are 3.9 s, or 1.95 s of game time, and two more make
  // 2.05 s.
  Frames(39);
  EXPECT_EQ(Plays(crowd, "Congrats"), 0);
  Frames(2);
  EXPECT_EQ(Plays(crowd, "Congrats"), 1);
  EXPECT_EQ(Plays(crowd, "Oh"), 1);

  // Gone with its object: a pending reaction is dropped.
  ground->SetValue(true);
  Object::Destroy(g);
  // At half speed these frames cover 2.5 s of game time, past the crowd's delay.
  Frames(50);
  EXPECT_EQ(Plays(crowd, "Congrats"), 1);
}

TEST_F(SoundTest, ACreationSoundPlaysOnceWhenItsObjectIsCreated) {
  AudioData* data = Sound("Spawn", {"default"});
  GameObject* g = GameObject::Create("Spawned");
  g->SetActive(false);
  SetField(*g->AddComponent<CreationSound>(), "_audioData", data);
  EXPECT_EQ(Plays(data, "default"), 0);
  g->SetActive(true);
  // Switching the object off and on again must not repeat the sound; only the first activation
  // counts.
  g->SetActive(false);
  g->SetActive(true);
  EXPECT_EQ(Plays(data, "default"), 1);
}

}  // namespace
