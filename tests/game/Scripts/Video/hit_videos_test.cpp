/*
 * Drives the hit-video scripts from request to picture on a fixture whose assets and one prefab
 * are written inline. A test builds a HitVideoPlayer, invokes the shared BodyPartEvent, steps the
 * clock and reads back the current picture, its transform and its render texture. Accepted
 * requests are counted through a BoneHit_Event listener, which the fixture adds and removes
 * itself. Frames(n) advances 0.1 s of real time per step, and the expected values follow from
 * that. The last test covers the other end of the path, where body contacts raise the requests.
 */
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "engine/render/RenderTexture.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/video/VideoPlayer.h"
#include "game/Scripts/Video/HitVideoPlayer.h"
#include "game/Scripts/Video/PlayerImpactVideoTrigger.h"
#include "game/Scripts/Video/UIHitVideoPool.h"
#include "game/Scripts/Video/UiHitVideo.h"
#include "game/Systems/Core/EventBus/EventManager.h"
#include "game/Systems/Core/EventBus/GameEvents.h"
#include "game/Systems/Core/Events/BodyPartEvent.h"
#include "tests/game/support/LevelFixture.h"

using namespace engine;
using Orvane::Thudder::Scripts::Events::EventManager;
using testsupport::SetField;

namespace {

const std::string kCounter = std::string(THUDDER_TEST_DATA) + "/video/counter.webm";  // 1 s

// The raw string is closed and reopened around kCounter so that the clip path can be spliced in.
// The pool names its template "HitPicture", which has to match the prefab's name in kPicture, and
// the asset names are the ones the fixture looks up.
std::string Assets() {
  return R"({"assets": [
    {"type": "VideoClip", "name": "HeadClip", "fields": {"path": ")" +
         kCounter + R"("}},
    {"type": "BodyPartEvent", "name": "OnBodyVideoTriggered"},
    {"type": "UIHitVideoPool", "name": "UIHitVideoPool", "fields": {"template": "HitPicture", "extendAmount": 1}}
  ]})";
}
// The "id" values are local handles: _image and _videoPlayer point at the sibling components by
// id, while _uiHitVideoPool names the pool asset.
const char* kPicture = R"({"name": "HitPicture", "transform": {"type": "RectTransform"}, "components": [
  {"type": "Image", "id": "image"}, {"type": "VideoPlayer", "id": "player"},
  {"type": "UiHitVideo", "fields": {"_image": "image", "_videoPlayer": "player", "_uiHitVideoPool": "UIHitVideoPool"}}]})";

class HitVideoTest : public leveltest::LevelFixture {
 protected:
  // LoadAssets has to come before the FindAsset calls, which look up what it loaded. The boneHits
  // delegate is already built here, because member initializers run before the constructor body.
  HitVideoTest() : LevelFixture({{"assets/video.json", Assets()}, {"HitPicture.json", kPicture}}) {
    LoadAssets();
    request = rt.FindAsset<BodyPartEvent>("OnBodyVideoTriggered");
    pool = rt.FindAsset<UIHitVideoPool>("UIHitVideoPool");
    EventManager::AddListener<BoneHit_Event>(boneHits);
  }
  // The delegate captures this and the listener list outlives the fixture, so without this removal
  // a later event would call into a destroyed object.
  ~HitVideoTest() override { EventManager::RemoveListener<BoneHit_Event>(boneHits); }

  // Builds a player with one entry for each given part. The screen stays inactive while the fields
  // are filled in, so that activating it at the end starts the component with its videos, event,
  // parent and pool in place.
  HitVideoPlayer* Player(const std::vector<BodyPart>& parts) {
    GameObject* screen = GameObject::Create("PlayScreen", nullptr, std::make_unique<RectTransform>());
    screen->SetActive(false);
    auto* player = screen->AddComponent<HitVideoPlayer>();
    std::vector<HitVideoPlayer::HitVideo> videos;
    // Every part gets the same 1 s clip, so tests tell pictures apart by their UiHitVideo pointer
    // and not by what they play.
    for (BodyPart p : parts) videos.push_back({p, {rt.FindAsset<VideoClip>("HeadClip")}});
    SetField(*player, "_videos", videos);
    SetField(*player, "_onBodyVideoTriggered", request);
    SetField(*player, "_parent", Handle<RectTransform>(static_cast<RectTransform*>(screen->transform())));
    SetField(*player, "_uiHitVideoPool", pool);
    screen->SetActive(true);
    return player;
  }
  static float X(UiHitVideo* v) { return static_cast<RectTransform*>(v->transform())->anchoredPosition().x; }

  BodyPartEvent* request = nullptr;
  UIHitVideoPool* pool = nullptr;
  int boneHitCount = 0;
  EventManager::EventDelegate<BoneHit_Event> boneHits =
      EventManager::EventDelegate<BoneHit_Event>::Function([this](const BoneHit_Event&) { ++boneHitCount; });
};

// Six steps at scale 0.8 give 0.48 s of game time and a seventh gives 0.56 s; the cooldown ends
// between the two.
TEST_F(HitVideoTest, TheCooldownRunsOnGameTimeAndTheSamePartDoesNotInterruptItself) {
  ASSERT_FALSE(rt.FindAsset<VideoClip>("HeadClip")->isLoaded());
  HitVideoPlayer* player = Player({BodyPart::Head, BodyPart::Arm});
  EXPECT_EQ(pool->count(), 1);                                   // prepared with one picture, all back in the pool
  EXPECT_TRUE(rt.FindAsset<VideoClip>("HeadClip")->isLoaded());  // read with the screen, not at a hit
  // Slowing the game separates the two clocks: after six steps 0.6 s of real time have passed but
  // just 0.48 s of game time, so a cooldown on real time would let the arm through too early.
  Time::SetTimeScale(0.8f);
  request->Invoke(BodyPart::Head);
  UiHitVideo* head = player->currentVideo();
  ASSERT_NE(head, nullptr);
  EXPECT_EQ(boneHitCount, 1);
  Frames(6);  // 0.6 s of real time, 0.48 s of game time: still cooling down
  request->Invoke(BodyPart::Arm);
  EXPECT_EQ(player->currentVideo(), head);
  Frames(1);                        // 0.56 s of game time; the head clip (1 s of real time) still shows
  // The cooldown is over here, so it is the matching part that holds this request back. It raises
  // no bone hit and starts no new cooldown, as the arm is accepted right afterwards.
  request->Invoke(BodyPart::Head);  // the part already showing
  EXPECT_EQ(player->currentVideo(), head);
  EXPECT_EQ(boneHitCount, 1);
  request->Invoke(BodyPart::Torso);  // no entry: ignored, no cooldown
  EXPECT_TRUE(player->canShowAnotherVideo());
  request->Invoke(BodyPart::Arm);
  EXPECT_NE(player->currentVideo(), head);
  EXPECT_EQ(boneHitCount, 2);
}

// Follows two overlapping pictures on one timeline counted from the push: pulse peak at 0.1 s,
// pulse over at 0.2 s, first picture fully aside and cut at 0.5 s, and back in the pool by 0.8 s.
TEST_F(HitVideoTest, ANewPartPushesTheShowingPictureAsideCutsItAndPulsesIn) {
  HitVideoPlayer* player = Player({BodyPart::Head, BodyPart::Feet});
  request->Invoke(BodyPart::Head);
  UiHitVideo* first = player->currentVideo();
  // A weak pointer watches the texture without owning it. A shared one would keep it alive and the
  // expiry check below could not succeed.
  std::weak_ptr<RenderTexture> firstTarget = first->image()->texture();
  ASSERT_FALSE(firstTarget.expired());
  EXPECT_TRUE(first->image()->enabled());
  Frames(6);  // 0.6 s: cooldown over, the first clip has 0.4 s to go
  request->Invoke(BodyPart::Feet);
  UiHitVideo* second = player->currentVideo();
  ASSERT_NE(second, first);
  EXPECT_EQ(second->transform()->localScale(), Vector3(1, 1, 1));
  EXPECT_EQ(second->transform()->localPosition(), Vector3(0, 0, 0));
  rt.Frame(0.1);
  EXPECT_NEAR(second->transform()->localScale().x, 1.4f, 1e-4f);  // the pulse's peak
  rt.Frame(0.1);
  EXPECT_NEAR(second->transform()->localScale().x, 1.0f, 1e-4f);
  Frames(2);
  // 0.4 s after the push the slide is still under way; one more step brings it to its end at -135.
  EXPECT_GT(X(first), -135);
  EXPECT_TRUE(first->waitToDestroy().IsRunning());  // cut to 0.5 s after the push: not yet
  Frames(1);
  EXPECT_FLOAT_EQ(X(first), -135);
  EXPECT_FALSE(first->waitToDestroy().IsRunning());
  Frames(3);  // the 0.3 s shrink, then back to the pool, target released
  EXPECT_FALSE(first->gameObject()->activeSelf());
  EXPECT_TRUE(firstTarget.expired());
  // The second clip has run 0.8 s of its 1 s, so it is still current: the return of the first
  // picture must not clear it.
  EXPECT_EQ(player->currentVideo(), second);
  EXPECT_EQ(boneHitCount, 2);
}

// Eleven steps pass the end of the 1 s clip, and four more leave time for the 0.3 s shrink and the
// return to the pool.
TEST_F(HitVideoTest, AVideoThatEndsOnItsOwnClearsTheCurrentOneAndIsReusedFresh) {
  HitVideoPlayer* player = Player({BodyPart::Head});
  request->Invoke(BodyPart::Head);
  UiHitVideo* picture = player->currentVideo();
  std::weak_ptr<RenderTexture> target = picture->image()->texture();
  Frames(11);
  EXPECT_EQ(player->currentVideo(), nullptr);
  Frames(4);
  EXPECT_TRUE(target.expired());
  request->Invoke(BodyPart::Head);
  // The pool was extended by one picture, so getting the same pointer back shows that it was
  // returned and not replaced by a new one.
  EXPECT_EQ(player->currentVideo(), picture);  // the same picture again, reset
  EXPECT_EQ(picture->transform()->localScale(), Vector3(1, 1, 1));
  ASSERT_NE(picture->image()->texture(), nullptr);
  EXPECT_EQ(picture->image()->texture()->width(), 256);
  // Image and video player have to share one texture, or the picture would not show what the
  // player draws.
  EXPECT_EQ(picture->videoPlayer()->targetTexture(), picture->image()->texture());
  EXPECT_EQ(boneHitCount, 2);
}

TEST_F(HitVideoTest, AnEntryWithoutClipsShowsNothing) {
  HitVideoPlayer* player = Player({});
  // Player() gives each part a clip, so the list is replaced afterwards with an arm entry that has
  // none.
  SetField(*player, "_videos", std::vector<HitVideoPlayer::HitVideo>{{BodyPart::Arm, {}}});
  LogCapture log;
  request->Invoke(BodyPart::Arm);
  EXPECT_EQ(player->currentVideo(), nullptr);
  // A request that shows nothing must not use up the cooldown or count as a bone hit.
  EXPECT_TRUE(player->canShowAnotherVideo());
  EXPECT_EQ(boneHitCount, 0);
  EXPECT_TRUE(log.Contains("has no clip"));
}

// Tests the trigger alone, without a player: the requests are collected straight from the event.
// Two wall contacts give two requests; the floor contact and the wall contact after the landing
// give none.
TEST_F(HitVideoTest, BodyPartsRequestTheirVideoOnObstacleContactsBeforeTheLanding) {
  std::vector<BodyPart> requests;
  request->Subscribe(Delegate<BodyPart>::Function([&](BodyPart p) { requests.push_back(p); }));
  GameObject* arm = Solid("Arm", "Player");
  auto* trigger = arm->AddComponent<PlayerImpactVideoTrigger>();
  SetField(*trigger, "_bodyPart", BodyPart::Arm);
  SetField(*trigger, "_onBodyVideoTriggered", request);
  SetField(*trigger, "_playerHitGround", ground);
  GameObject* wall = Solid("Wall", "Obstacle");
  GameObject* floor = Solid("Floor", "Ground");
  Contact(arm, wall);
  Contact(arm, wall);
  Contact(arm, floor);
  // Stands for the landing: the trigger was given this same variable as _playerHitGround.
  ground->SetValue(true);
  Contact(arm, wall);
  EXPECT_EQ(requests, (std::vector<BodyPart>{BodyPart::Arm, BodyPart::Arm}));
}

}  // namespace
