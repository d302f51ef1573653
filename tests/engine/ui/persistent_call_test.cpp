/*
 * Checks how a button's persistent calls, each a target object with a method name, are looked up
 * and run when it is pressed, beside a handler added at run time. ENGINE_REGISTER_METHOD makes
 * Counter's method reachable by name; the test then presses the button with every target alive,
 * after one is destroyed, and while the button is not interactable.
 */
#include <gtest/gtest.h>

#include "engine/Engine.h"
#include "engine/data/CallableMethods.h"
#include "engine/ui/Button.h"

using namespace engine;

namespace persistent_call_test {

class Counter : public Behaviour {
 public:
  int clicks = 0;
  void Count() { ++clicks; }
};
// Has no registration of its own, so a call stored on it has to be resolved by way of Counter.
class LoudCounter : public Counter {};

}  // namespace persistent_call_test

using persistent_call_test::Counter;
using persistent_call_test::LoudCounter;

ENGINE_REGISTER_METHOD(Counter, Count)

namespace {

TEST(PersistentCalls, StoredHandlersRunBeforeRunTimeOnesAndSkipWhatIsGone) {
  Runtime rt;
  GameObject* g = GameObject::Create("Button");
  auto* button = g->AddComponent<Button>();
  auto* counter = GameObject::Create("Counter")->AddComponent<Counter>();
  auto* derived = GameObject::Create("Loud")->AddComponent<LoudCounter>();
  button->AddPersistentCall({counter, "Count"});
  button->AddPersistentCall({derived, "Count"});  // found through the base's registration
  button->AddPersistentCall({counter, "Missing"});
  int runTime = 0;
  button->onClick.Add(Delegate<>::Function([&] {
    ++runTime;
    // Holds on both presses, as the two counts rise together: 1 and 1, then 2 and 2.
    EXPECT_EQ(derived->clicks, runTime);  // the stored handlers ran first
  }));

  LogCapture log;
  button->Press();
  EXPECT_EQ(counter->clicks, 1);
  EXPECT_EQ(derived->clicks, 1);
  EXPECT_EQ(runTime, 1);
  EXPECT_TRUE(log.Contains("\"Missing\" is no callable method of"));

  Object::Destroy(counter->gameObject());
  rt.Frame(0.02);
  button->Press();
  EXPECT_EQ(derived->clicks, 2);
  EXPECT_EQ(runTime, 2);

  button->setInteractable(false);
  button->Press();
  EXPECT_EQ(derived->clicks, 2);
  EXPECT_EQ(CallableMethods::Instance().NamesFor(*derived), std::vector<std::string>{"Count"});
}

}  // namespace
