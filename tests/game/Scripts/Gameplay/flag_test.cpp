// The distance flag planted where the body stops.
#include "game/Scripts/Gameplay/Flag.h"
#include "engine/data/AssetDatabase.h"
#include "engine/data/ContentSource.h"
#include "engine/physics/Rigidbody.h"
#include "engine/ui/WorldText.h"
#include "game/Scripts/Gameplay/PlayerFlagHandler.h"
#include "game/Systems/Core/ReactiveVariables/BoolVariable.h"
#include "game/Systems/Core/ReactiveVariables/IntVariable.h"
#include "game/Systems/Core/References/TransformReference.h"
#include "tests/game/support/flight_support.h"

namespace flight_test {
namespace {

using namespace engine;
using Orvane::Systems::Core::ReactiveVariables::BoolVariable;
using Orvane::Systems::Core::ReactiveVariables::IntVariable;

// The id "label" ties the flag's text field to the WorldText on the same object. The template sets
// neither the distance nor the body, which is why a freshly planted flag shows 0 m and logs the
// missing body.
const char* kFlag = R"({"name": "Flag", "components": [
  {"type": "WorldText", "id": "label"},
  {"type": "Flag", "fields": {"_distanceText": "label"}}]})";

// The handler sits under a "Level" object because planted flags are looked for among the children
// of its parent. The body is only a "Hips" object at a known place, so positions can be checked as
// exact numbers.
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
    // Kinematic, so gravity does not move the hips away from (40, 1, 2) while a flag falls.
    hips->GetComponent<Rigidbody>()->setIsKinematic(true);
    bodyRef->SetValue(hips->transform());
    g->SetActive(true);
  }
  // Looks only at direct children of the level and returns the first flag in child order, or null
  // when there is none.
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
  // Measured from the hips at (40, 1, 2): 5 back along x, 20 up, same z.
  EXPECT_EQ(flag->transform()->position(), Vector3(35, 21, 2));
  EXPECT_EQ(flag->_distanceText->text(), "0 m");  // no distance variable: 0
  EXPECT_TRUE(log.Contains("_playerTransform points at no body"));

  // The planted flag now gets what the template left out, and Set is called by hand to apply it.
  flag->_distance = distance;
  flag->_playerTransform = bodyRef;
  distance->SetValue(137);
  flag->Set();
  EXPECT_EQ(flag->_distanceText->text(), "137 m");
  Run(1.0);
  EXPECT_GT(flag->transform()->position().y, 0.5f);  // still falling
  Run(0.8);
  // 1.8 s after Set the flag stands on the ground at the x of the hips and 2.5 to their side: z is
  // 2 + 2.5 = 4.5.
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
  // The frame lets the destruction take effect, so that Planted finds the new flag below and not
  // the old one.
  rt.Frame(0.02);
  EventManager::Raise(PlayerNotMoving_Event{});  // a later flag, after the event
  Run(1.1);
  // The event is not replayed for a flag planted after it, so the yaw stays 0 after the same 1.1 s
  // in which the first flag reached 90.
  EXPECT_NEAR(Planted()->transform()->eulerAngles().y, 0, 0.01f);
}

}  // namespace
}  // namespace flight_test
