// A whole flight on the simulation: kick, flight, landing, stop, end of the level.
#include <algorithm>
#include <cmath>

#include "flight_rig.h"
#include "tests/game/support/flight_support.h"

namespace flight_test {
namespace {

using namespace engine;

struct FlightResult {
  bool ended = false;
  bool landed = false;
  int distance = 0;
  float highest = 0;
  Vector3 hipsAtRest;
  float worstJointGap = 0;  // largest distance between a bone's anchor and its parent's
  int holdingJoints = 0;
};

FlightResult Fly(Vector3 kick) {
  EventManager::ClearAll();
  FlightResult r;
  {
    Runtime rt;
    flight_rig::FlightLevel level = flight_rig::BuildLevel(rt);
    EventCounter<LevelEnded_Event> ended;
    for (int i = 0; i < 30; ++i) rt.Frame(1.0 / 60);  // standing
    EventManager::Raise(Thudder_Event{kick});
    for (int frame = 0; frame < 60 * 60 && ended.count == 0; ++frame) {
      rt.Frame(1.0 / 60);
      r.highest = std::max(r.highest, level.hips->transform()->position().y);
      for (Rigidbody* bone : level.bones)
        if (auto* j = bone->GetComponent<ConfigurableJoint>(); j && j->connectedBody() && !bone->isKinematic()) {
          Vector3 own = bone->transform()->TransformPoint(j->anchor());
          Vector3 other = j->connectedBody()->transform()->TransformPoint(j->connectedAnchor());
          r.worstJointGap = std::max(r.worstJointGap, Vector3::Distance(own, other));
        }
    }
    r.ended = ended.count == 1;
    r.landed = level.ground->Value();
    r.distance = level.distance->Value();
    r.hipsAtRest = level.hips->transform()->position();
    r.holdingJoints = Physics::Get().holdingJointCount();
  }
  EventManager::ClearAll();
  return r;
}

TEST(FlightIntegration, AKickedBodyFliesLandsStopsAndEndsTheLevelTheSameWayTwice) {
  const Vector3 kick{22000, 16000, 0};  // about (7, 5.3) m/s on the 60 kg root over one step
  FlightResult first = Fly(kick);
  EXPECT_TRUE(first.ended);
  EXPECT_TRUE(first.landed);
  EXPECT_GT(first.highest, 1.6f);  // it flew: the hips rose above where they stood
  EXPECT_GT(first.distance, 3);
  EXPECT_LT(first.hipsAtRest.y, 0.6f);  // lying on the ground
  EXPECT_EQ(first.holdingJoints, 11);
  EXPECT_LT(first.worstJointGap, 0.05f);  // a body, not a bag of boxes

  FlightResult second = Fly(kick);
  EXPECT_EQ(second.distance, first.distance);
  EXPECT_EQ(second.hipsAtRest, first.hipsAtRest);

  FlightResult stronger = Fly(kick * 2);
  EXPECT_GT(stronger.distance, first.distance);
}

}  // namespace
}  // namespace flight_test
