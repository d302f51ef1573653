/*
 * Checks the static event bus through listeners that write their names into a log shared by the
 * whole case, so a single comparison shows who was called, how often and in what order. A case
 * registers member functions for an event class, raises events and compares the log, or asks the
 * bus whether an entry is left. Some handlers change the registrations or raise another event
 * while they are being called, which fixes when such changes count. The last case uses components
 * instead, to cover payloads and listeners that are destroyed while still registered.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/Engine.h"
#include "game/Systems/Core/EventBus/EventManager.h"
#include "game/Systems/Core/EventBus/GameEvents.h"

using namespace engine;
using Orvane::Thudder::Scripts::Events::EventManager;

namespace {

using Calls = std::vector<std::string>;

struct Listener : Object {
  Listener(std::string n, Calls* calls) : Object(std::move(n)), log(calls) {}
  Calls* log;
  void OnStarted(const LevelStarted_Event&) { log->push_back(name() + ":started"); }
  void OnEnded(const LevelEnded_Event&) { log->push_back(name() + ":ended"); }
  // The removal has to name the same event class, method and object as the registration, so this
  // handler can only take out itself.
  void RemovesItself(const LevelStarted_Event&) {
    log->push_back(name() + ":started");
    EventManager::RemoveListener<LevelStarted_Event, &Listener::RemovesItself>(this);
  }
  // Registers `other` again on each call and never checks for an earlier registration: after two
  // raises `other` is registered twice and a third raise would call it twice.
  void AddsOther(const LevelStarted_Event&) {
    log->push_back(name() + ":started");
    EventManager::AddListener<LevelStarted_Event, &Listener::OnStarted>(other);
  }
  // The two marks bracket the inner raise, so whatever is logged between them ran before Raise
  // returned.
  void RaisesEnded(const LevelStarted_Event&) {
    log->push_back(name() + ">");
    EventManager::Raise(LevelEnded_Event{});
    log->push_back("<" + name());
  }
  Listener* other = nullptr;
};

// The bus is process-wide: every case starts and ends with it empty.
class EventBusTest : public ::testing::Test {
 protected:
  void SetUp() override { EventManager::ClearAll(); }
  // Runs after the listeners local to a case are gone, so handlers a case left registered are
  // dropped before another case can raise to them.
  void TearDown() override { EventManager::ClearAll(); }
  Runtime rt;
  Calls log;
};

TEST_F(EventBusTest, EntriesComeAndGoWithTheirHandlers) {
  // Raising a class nobody listens to must not create an entry as a side effect.
  EventManager::Raise(LevelStarted_Event{});
  EXPECT_FALSE(EventManager::HasEntry<LevelStarted_Event>());

  Listener a("a", &log);
  EventManager::AddListener<LevelStarted_Event, &Listener::OnStarted>(&a);
  // The bus does not merge equal registrations: the same method and object count twice and run
  // twice per raise.
  EventManager::AddListener<LevelStarted_Event, &Listener::OnStarted>(&a);
  EventManager::Raise(LevelStarted_Event{});
  EXPECT_EQ(log, (Calls{"a:started", "a:started"}));

  log.clear();
  // One removal takes out one of the two equal registrations, so the next raise still calls the
  // handler once.
  EventManager::RemoveListener<LevelStarted_Event, &Listener::OnStarted>(&a);
  EventManager::Raise(LevelStarted_Event{});
  EXPECT_EQ(log, (Calls{"a:started"}));

  // Removing the last handler drops the entry; removing again, or from a class without an
  // entry, does nothing; adding creates the entry afresh.
  EventManager::RemoveListener<LevelStarted_Event, &Listener::OnStarted>(&a);
  EXPECT_FALSE(EventManager::HasEntry<LevelStarted_Event>());
  EventManager::RemoveListener<LevelStarted_Event, &Listener::OnStarted>(&a);
  EventManager::RemoveListener<LevelEnded_Event, &Listener::OnEnded>(&a);
  EventManager::AddListener<LevelStarted_Event, &Listener::OnStarted>(&a);
  // The count is 1, so the surplus removals above were not held against the later registration.
  EXPECT_EQ(EventManager::ListenerCount<LevelStarted_Event>(), 1u);
}

TEST_F(EventBusTest, DeliveryIsByExactClass) {
  Listener a("a", &log);
  EventManager::AddListener<LevelStarted_Event, &Listener::OnStarted>(&a);
  EventManager::AddListener<LevelEnded_Event, &Listener::OnEnded>(&a);
  // A class derived from a listened class is a different class to the bus.
  struct SpecialStart : LevelStarted_Event {};
  EventManager::Raise(SpecialStart{});
  EventManager::Raise(LevelDestroyed_Event{});
  EXPECT_TRUE(log.empty());
  // The run-time class counts, not the static type of the reference.
  SpecialStart special;
  // Seen through the base reference this is still a SpecialStart, which has no entry, while
  // `ended` below reaches its handler through the same base type. That leaves one line in the log.
  const Orvane::Thudder::Scripts::Events::GameEvent& asBase = special;
  EventManager::Raise(asBase);
  LevelEnded_Event ended;
  const Orvane::Thudder::Scripts::Events::GameEvent& endedAsBase = ended;
  EventManager::Raise(endedAsBase);
  EXPECT_EQ(log, (Calls{"a:ended"}));
}

TEST_F(EventBusTest, ChangesDuringARaiseTakeEffectFromTheNextRaise) {
  Listener quitter("quitter", &log), adder("adder", &log), late("late", &log);
  adder.other = &late;
  EventManager::AddListener<LevelStarted_Event, &Listener::RemovesItself>(&quitter);
  EventManager::AddListener<LevelStarted_Event, &Listener::AddsOther>(&adder);
  // The quitter leaves while the adder is still waiting for its turn, yet the adder is neither
  // skipped nor called twice; `late` joins too late for this raise.
  EventManager::Raise(LevelStarted_Event{});
  EXPECT_EQ(log, (Calls{"quitter:started", "adder:started"}));
  log.clear();
  EventManager::Raise(LevelStarted_Event{});
  EXPECT_EQ(log, (Calls{"adder:started", "late:started"}));
}

TEST_F(EventBusTest, TheLastHandlerMayRemoveItselfDuringTheRaise) {
  Listener quitter("quitter", &log);
  EventManager::AddListener<LevelStarted_Event, &Listener::RemovesItself>(&quitter);
  // The entry loses its last handler while its own raise is still running, so delivery must not
  // rely on the entry lasting until the end.
  EventManager::Raise(LevelStarted_Event{});
  EXPECT_FALSE(EventManager::HasEntry<LevelStarted_Event>());
  EventManager::Raise(LevelStarted_Event{});
  EXPECT_EQ(log, (Calls{"quitter:started"}));
}

TEST_F(EventBusTest, NestedRaiseIsDeliveredAtOnce) {
  Listener a("a", &log), b("b", &log);
  EventManager::AddListener<LevelStarted_Event, &Listener::RaisesEnded>(&a);
  EventManager::AddListener<LevelEnded_Event, &Listener::OnEnded>(&b);
  EventManager::AddListener<LevelStarted_Event, &Listener::OnStarted>(&b);
  EventManager::Raise(LevelStarted_Event{});
  // Handler b has one method on each class: its ended call falls inside a's marks, and its started
  // call comes only after a has returned.
  EXPECT_EQ(log, (Calls{"a>", "b:ended", "<a", "b:started"}));
}

TEST_F(EventBusTest, RaiseOnceDropsEveryHandlerOfTheClass) {
  Listener a("a", &log), b("b", &log);
  EventManager::AddListener<LevelStarted_Event, &Listener::OnStarted>(&a);
  EventManager::AddListener<LevelStarted_Event, &Listener::OnStarted>(&b);
  EventManager::AddListener<LevelEnded_Event, &Listener::OnEnded>(&a);
  // Both started handlers get this one delivery and are then dropped, so the plain raise that
  // follows adds nothing. The ended handler belongs to another class and stays.
  EventManager::RaiseOnce(LevelStarted_Event{});
  EventManager::Raise(LevelStarted_Event{});
  EventManager::Raise(LevelEnded_Event{});
  EXPECT_EQ(log, (Calls{"a:started", "b:started", "a:ended"}));
  EXPECT_FALSE(EventManager::HasEntry<LevelStarted_Event>());
}

struct KickReceiver : Behaviour {
  std::vector<Vector3> received;
  void OnThrow(const Thudder_Event& e) { received.push_back(e.direction); }
};

TEST_F(EventBusTest, PayloadReachesEveryListenerAndDestroyedListenersAreSkipped) {
  auto* first = GameObject::Create("first")->AddComponent<KickReceiver>();
  auto* second = GameObject::Create("second")->AddComponent<KickReceiver>();
  EventManager::AddListener<Thudder_Event, &KickReceiver::OnThrow>(first);
  EventManager::AddListener<Thudder_Event, &KickReceiver::OnThrow>(second);
  EventManager::Raise(Thudder_Event(Vector3(0, 2, 4)));
  // The size checks are assertions because the lines below index the vectors; a mere expectation
  // would carry on and read past the end.
  ASSERT_EQ(first->received.size(), 1u);
  ASSERT_EQ(second->received.size(), 1u);
  EXPECT_EQ(first->received[0], Vector3(0, 2, 4));
  EXPECT_EQ(second->received[0], Vector3(0, 2, 4));

  // A listener destroyed without removing its handler is not called into.
  Object::Destroy(first->gameObject());
  // The frame lets the requested destruction be carried out before the next raise. From here on
  // `first` must not be dereferenced, so only `second` is checked.
  rt.Frame(0.016);
  EventManager::Raise(Thudder_Event(Vector3(1, 0, 0)));
  ASSERT_EQ(second->received.size(), 2u);
  EXPECT_EQ(second->received[1], Vector3(1, 0, 0));
}

}  // namespace
