// The level's cameras, the zoom on hit videos, and the distance flag.
#include "engine/camera/FollowZoom.h"
#include "engine/camera/VirtualCamera.h"
#include "engine/data/AssetDatabase.h"
#include "engine/data/ContentSource.h"
#include "engine/physics/Rigidbody.h"
#include "engine/ui/WorldText.h"
#include "flight_support.h"
#include "game/Scripts/Camera/CameraManager.h"
#include "game/Scripts/Camera/CameraZoomOnHit.h"
#include "game/Scripts/Gameplay/Flag.h"
#include "game/Scripts/Gameplay/PlayerFlagHandler.h"
#include "game/Systems/Core/ReactiveVariables/BoolVariable.h"
#include "game/Systems/Core/ReactiveVariables/IntVariable.h"
#include "game/Systems/Core/References/TransformReference.h"

namespace flight_test {
namespace {

using namespace engine;
using Orvane::Systems::Core::ReactiveVariables::BoolVariable;
using Orvane::Systems::Core::ReactiveVariables::IntVariable;

// Holds three cameras and the ground variable, made as member initialisers after the base fixture
// is built. Tests can therefore set up a camera first and call Manager() last, which is when the
// manager starts listening.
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
  // Joins the names of the active cameras in a fixed order, a space after each. Comparing with
  // "kick " thus also proves the other two are off; two live cameras would read "kick gameplay ".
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
  // The follow target must survive the switch to this camera, or the null seen after the landing
  // would prove nothing.
  EXPECT_EQ(gameplay->follow(), body);
  ground->SetValue(true);
  EXPECT_EQ(gameplay->follow(), nullptr);  // stays where it is
  EXPECT_EQ(Live(), "gameplay ");
  ground->SetValue(false);  // the next kick does not give the target back
  EXPECT_EQ(gameplay->follow(), nullptr);
  EventManager::Raise(ShowFinalCamera_Event{});
  EXPECT_EQ(Live(), "finish ");
}

TEST_F(CameraTest, TheFinishViewBeforeAnyKickLeavesOnlyTheFinishCamera) {
  Manager();
  rt.Frame(0.02);
  // No level start comes first, so the kick camera is still live here. The finish view has to
  // switch that one off too, not just the gameplay camera.
  EventManager::Raise(ShowFinalCamera_Event{});
  EXPECT_EQ(Live(), "finish ");
}

TEST_F(CameraTest, TheZoomHoldsUntilTwoRealSecondsAfterTheLatestHitVideo) {
  GameObject* g = GameObject::Create("Follow");
  g->SetActive(false);
  g->AddComponent<VirtualCamera>();
  auto* zoom = g->AddComponent<FollowZoom>();
  g->AddComponent<ov_thudder::Scripts::Camera::CameraZoomOnHit>();
  g->SetActive(true);
  EXPECT_EQ(zoom->width(), 50);
  Time::SetTimeScale(0.2f);  // slow motion does not lengthen it
  EventManager::Raise(BoneHit_Event{});
  EXPECT_EQ(zoom->width(), 10);
  // On a real-time line the hits come at 0 and 1.5 s, so the hold ends at 3.5 s. The checks at 3.4
  // and 3.6 s stand on either side. Counted in game time, the last check would be just 0.42 s
  // after the second hit and the zoom would still hold.
  Run(1.5);
  EventManager::Raise(BoneHit_Event{});
  Run(1.9);
  EXPECT_EQ(zoom->width(), 10);  // 3.4 s after the first, 1.9 after the second
  Run(0.2);
  EXPECT_EQ(zoom->width(), 50);
}

// The flag finds its text through the id "label" in the same template. Its distance and player
// references are left unset, which the first flag test relies on.
const char* kFlag = R"({"name": "Flag", "components": [
  {"type": "WorldText", "id": "label"},
  {"type": "Flag", "fields": {"_distanceText": "label"}}]})";

// Puts the handler under a level object because flags are planted beside the handler, as children
// of its parent. The asset members are initialised before the constructor body runs, so the body
// can already use them.
class FlagTest : public FlightTest {
 protected:
  FlagTest() : db(ContentSource::Memory({{"templates/Flag.json", kFlag}})) {
    GameObject* level = GameObject::Create("Level");
    GameObject* g = GameObject::Create("FlagHandler", level->transform());
    g->SetActive(false);
    handler = g->AddComponent<PlayerFlagHandler>();
    handler->_playerHitGround = ground;
    handler->_flagTemplate = TemplateRef(db.FindTemplate("Flag"));
    GameObject* hips = GameObject::Create("Hips");
    hips->transform()->setPosition({40, 1, 2});
    handler->_rb = hips->AddComponent<Rigidbody>();
    // A kinematic body does not fall while the flag drops, so the expected landing place stays
    // fixed.
    hips->GetComponent<Rigidbody>()->setIsKinematic(true);
    bodyRef->SetValue(hips->transform());
    g->SetActive(true);
  }
  // Returns the first flag among the handler's siblings, or null when none has been planted.
  Flag* Planted() {
    for (Transform* child : handler->transform()->parent()->children())
      if (auto* f = child->gameObject()->GetComponent<Flag>()) return f;
    return nullptr;
  }
  AssetDatabase db;
  BoolVariable* ground = Asset<BoolVariable>();
  IntVariable* distance = Asset<IntVariable>();
  TransformReference* bodyRef = Asset<TransformReference>();
  PlayerFlagHandler* handler = nullptr;
};

TEST_F(FlagTest, AStopOnTheGroundPlantsOneLabelledFlagThatDropsBesideTheBody) {
  EventManager::Raise(PlayerNotMoving_Event{});  // stuck in the air: no flag
  EXPECT_EQ(Planted(), nullptr);
  ground->SetValue(true);
  LogCapture log;
  EventManager::Raise(PlayerNotMoving_Event{});
  Flag* flag = Planted();
  ASSERT_NE(flag, nullptr);
  // The body is at (40, 1, 2), so the flag starts 5 to the side and 20 above it.
  EXPECT_EQ(flag->transform()->position(), Vector3(35, 21, 2));
  EXPECT_EQ(flag->_distanceText->text(), "0 m");  // no distance variable: 0
  EXPECT_TRUE(log.Contains("_playerTransform points at no body"));

  flag->_distance = distance;
  flag->_playerTransform = bodyRef;
  distance->SetValue(137);
  // Runs the setup again now that both references exist; the first run had neither, which gave "0
  // m" and the logged message.
  flag->Set();
  EXPECT_EQ(flag->_distanceText->text(), "137 m");
  Run(1.0);
  EXPECT_GT(flag->transform()->position().y, 0.5f);  // still falling
  Run(0.8);
  // The flag lands at height 0 and not at the body's height of 1, level with it in x and 2.5 away
  // in z.
  EXPECT_LT(Vector3::Distance(flag->transform()->position(), {40, 0, 4.5f}), 1e-3f);
}

TEST_F(FlagTest, OnlyAFlagAliveWhenTheFinishViewComesTurnsToFaceIt) {
  ground->SetValue(true);
  EventManager::Raise(PlayerNotMoving_Event{});
  Flag* flag = Planted();
  ASSERT_NE(flag, nullptr);
  EventManager::Raise(ShowFinalCamera_Event{});
  Run(1.1);
  EXPECT_NEAR(flag->transform()->eulerAngles().y, 90, 0.01f);
  Object::Destroy(flag->gameObject());
  // The frame lets the destroyed flag leave the level, so Planted() finds the new one next time.
  rt.Frame(0.02);
  EventManager::Raise(PlayerNotMoving_Event{});  // a later flag, after the event
  Run(1.1);
  // This flag missed the event, so it keeps its starting angle even after the time in which the
  // first one turned.
  EXPECT_NEAR(Planted()->transform()->eulerAngles().y, 0, 0.01f);
}

}  // namespace
}  // namespace flight_test
