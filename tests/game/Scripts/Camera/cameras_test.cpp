// The level's cameras and the zoom on hit videos.
#include "engine/camera/FollowZoom.h"
#include "engine/camera/VirtualCamera.h"
#include "game/Scripts/Camera/CameraManager.h"
#include "game/Scripts/Camera/CameraZoomOnHit.h"
#include "game/Systems/Core/ReactiveVariables/BoolVariable.h"
#include "tests/game/support/flight_support.h"

namespace flight_test {
namespace {

using namespace engine;
using Orvane::Systems::Core::ReactiveVariables::BoolVariable;

// Sets up three cameras and a landing variable for each test. A test calls Manager() itself, so it
// can prepare the cameras, such as giving one a follow target, before the manager is enabled.
class CameraTest : public FlightTest {
 protected:
  VirtualCamera* Camera(const char* name) { return GameObject::Create(name)->AddComponent<VirtualCamera>(); }
  CameraManager* Manager() {
    GameObject* g = GameObject::Create("Cameras");
    g->SetActive(false);  // fields first, then OnEnable subscribes
    auto* m = g->AddComponent<CameraManager>();
    m->_kickCamera = kick;
    m->_gameplayCamera = gameplay;
    m->_finishCamera = finish;
    m->_playerHitGround = ground;
    g->SetActive(true);
    return m;
  }
  // Lists the active cameras in a fixed order, each name followed by a space. Comparing with "kick
  // " therefore also proves that the other two are off.
  std::string Live() const {
    std::string s;
    for (VirtualCamera* c : {kick, gameplay, finish})
      if (c->gameObject()->activeSelf()) s += c->gameObject()->name() + " ";
    return s;
  }
  VirtualCamera* kick = Camera("kick");
  VirtualCamera* gameplay = Camera("gameplay");
  VirtualCamera* finish = Camera("finish");
  BoolVariable* ground = Asset<BoolVariable>();
};

TEST_F(CameraTest, KickThenGameplayFrozenAtTheLandingThenFinish) {
  Transform* body = GameObject::Create("Body")->transform();
  gameplay->setFollow(body);
  Manager();
  rt.Frame(0.02);
  EXPECT_EQ(Live(), "kick ");
  EventManager::Raise(LevelStarted_Event{});
  EXPECT_EQ(Live(), "gameplay ");
  EXPECT_EQ(gameplay->follow(), body);
  // The landing only clears the follow target; the gameplay camera stays live until the finish
  // event.
  ground->SetValue(true);
  EXPECT_EQ(gameplay->follow(), nullptr);  // stays where it is
  EXPECT_EQ(Live(), "gameplay ");
  ground->SetValue(false);  // the next kick does not give the target back
  EXPECT_EQ(gameplay->follow(), nullptr);
  EventManager::Raise(ShowFinalCamera_Event{});
  EXPECT_EQ(Live(), "finish ");
}

// No level start comes first, so the kick camera is still live when the finish view is asked for
// and must be switched off from there.
TEST_F(CameraTest, TheFinishViewBeforeAnyKickLeavesOnlyTheFinishCamera) {
  Manager();
  rt.Frame(0.02);
  EventManager::Raise(ShowFinalCamera_Event{});
  EXPECT_EQ(Live(), "finish ");
}

TEST_F(CameraTest, TheZoomHoldsUntilTwoRealSecondsAfterTheLatestHitVideo) {
  GameObject* g = GameObject::Create("Follow");
  // Inactive while the three components are added, so none is enabled before the others exist.
  g->SetActive(false);
  g->AddComponent<VirtualCamera>();
  auto* zoom = g->AddComponent<FollowZoom>();
  g->AddComponent<ov_thudder::Scripts::Camera::CameraZoomOnHit>();
  g->SetActive(true);
  EXPECT_EQ(zoom->width(), 50);
  Time::SetTimeScale(0.2f);  // slow motion does not lengthen it
  EventManager::Raise(BoneHit_Event{});
  EXPECT_EQ(zoom->width(), 10);
  Run(1.5);
  EventManager::Raise(BoneHit_Event{});
  // The second hit restarts the wait: the first alone would have ended it at 2 s, but now it ends
  // at 3.5 s, between the checks at 3.4 s and 3.6 s. At time scale 0.2 those 3.6 s are only 0.72 s
  // of game time, so a wait in game time would still hold the zoom at the last check.
  Run(1.9);
  EXPECT_EQ(zoom->width(), 10);  // 3.4 s after the first, 1.9 after the second
  Run(0.2);
  EXPECT_EQ(zoom->width(), 50);
}

}  // namespace
}  // namespace flight_test
