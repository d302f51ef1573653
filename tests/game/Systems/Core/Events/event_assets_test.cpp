/*
 * Checks event objects that hold their own subscriptions and pass the arguments of Invoke on to
 * the handlers. Handlers are bound member functions or wrapped lambdas, and they record their
 * calls in a log or in local variables that the case then compares. The cases cover the order of
 * calls, subscriptions that change during an Invoke, nested events, owners destroyed while
 * subscribed, and arguments from a plain enum to a list of buttons.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/Engine.h"
#include "game/Systems/Core/Events/BodyPartEvent.h"
#include "game/Systems/Core/Events/BoolEvent.h"
#include "game/Systems/Core/Events/PopupEvent.h"
#include "game/Systems/Core/Events/SimpleEvent.h"
#include "game/Systems/Core/Events/StringEvent.h"
#include "game/Systems/Core/Events/TransformBoolEvent.h"

using namespace engine;
using Orvane::Systems::Core::PopupEvent;
using Orvane::Systems::Core::Events::BoolEvent;
using Orvane::Systems::Core::Events::SimpleEvent;
using Orvane::Systems::Core::Events::StringEvent;
using ov_systems::Scripts::_Systems::Core::Events::TransformBoolEvent;

namespace {

using Calls = std::vector<std::string>;

// A listener that records its calls and can change the subscriptions while it is called.
struct Listener : Object {
  explicit Listener(std::string n, Calls* calls) : Object(std::move(n)), log(calls) {}
  Calls* log;
  // Used without a null check by the two methods that change subscriptions, so a case must set it
  // before invoking.
  SimpleEvent* event = nullptr;
  Listener* other = nullptr;
  void OnEvent() { log->push_back(name()); }
  void UnsubscribesItself() {
    log->push_back(name());
    event->Unsubscribe<&Listener::UnsubscribesItself>(this);
  }
  void SubscribesOther() {
    log->push_back(name());
    event->Subscribe<&Listener::OnEvent>(other);
  }
  void InvokesNested() {
    log->push_back(name() + ">");
    // With `nested` left null only the two marks are logged.
    if (nested) nested->Invoke();
    log->push_back("<" + name());
  }
  SimpleEvent* nested = nullptr;
};

class EventAssetTest : public ::testing::Test {
 protected:
  Runtime rt;
  // A member rather than something shared, so each case starts with an event that has no
  // subscribers.
  SimpleEvent event;
  Calls log;
};

TEST_F(EventAssetTest, DoubleSubscriptionRunsTwiceAndOneUnsubscribeStopsBoth) {
  Listener a("a", &log), b("b", &log);
  event.Invoke();  // nobody subscribed: nothing happens
  event.Subscribe<&Listener::OnEvent>(&a);
  event.Subscribe<&Listener::OnEvent>(&b);
  // The repeat is queued behind b instead of being joined to the first subscription, hence the
  // order a, b, a.
  event.Subscribe<&Listener::OnEvent>(&a);
  event.Invoke();
  EXPECT_EQ(log, (Calls{"a", "b", "a"}));

  log.clear();
  // Both subscriptions of a stop being called, but the `listeners` vector gives up a single
  // record. Its size therefore does not tell how many handlers will run.
  event.Unsubscribe<&Listener::OnEvent>(&a);
  event.Invoke();
  EXPECT_EQ(log, (Calls{"b"}));
  // The mirror lost one of the two records of a.
  ASSERT_EQ(event.listeners.size(), 2u);
  // Of the records a, b, a it is the first that went, which leaves b, a.
  EXPECT_EQ(event.listeners[0], Bind<&Listener::OnEvent>(&b));
  EXPECT_EQ(event.listeners[1], Bind<&Listener::OnEvent>(&a));

  // Unsubscribing what was never subscribed changes nothing.
  Listener c("c", &log);
  event.Unsubscribe<&Listener::OnEvent>(&c);
  log.clear();
  event.Invoke();
  EXPECT_EQ(log, (Calls{"b"}));
}

TEST_F(EventAssetTest, ChangesDuringInvokeTakeEffectFromTheNextInvoke) {
  // `after` is subscribed behind the two listeners that change the list, to show that neither
  // change makes this Invoke skip or repeat a later handler.
  Listener quitter("quitter", &log), adder("adder", &log), late("late", &log), after("after", &log);
  quitter.event = &event;
  adder.event = &event;
  adder.other = &late;
  event.Subscribe<&Listener::UnsubscribesItself>(&quitter);
  event.Subscribe<&Listener::SubscribesOther>(&adder);
  event.Subscribe<&Listener::OnEvent>(&after);

  event.Invoke();
  EXPECT_EQ(log, (Calls{"quitter", "adder", "after"}));
  log.clear();
  event.Invoke();
  // `late` comes last because it was appended. The adder has just subscribed it a second time, but
  // that one does not count yet, so it appears once.
  EXPECT_EQ(log, (Calls{"adder", "after", "late"}));
}

TEST_F(EventAssetTest, NestedInvokeIsDeliveredDepthFirst) {
  SimpleEvent inner;
  Listener outer("outer", &log), in("in", &log), tail("tail", &log);
  outer.nested = &inner;
  event.Subscribe<&Listener::InvokesNested>(&outer);
  event.Subscribe<&Listener::OnEvent>(&tail);
  inner.Subscribe<&Listener::OnEvent>(&in);
  event.Invoke();
  // The inner event is finished before the outer one moves on to its next handler: `in` lands
  // between the marks and `tail` after them.
  EXPECT_EQ(log, (Calls{"outer>", "in", "<outer", "tail"}));
}

struct Subscriber : Behaviour {
  int calls = 0;
  void OnEvent() { ++calls; }
};

TEST_F(EventAssetTest, HandlersOfDestroyedOwnersAreSkipped) {
  GameObject* go = GameObject::Create("owner");
  auto* s = go->AddComponent<Subscriber>();
  event.Subscribe<&Subscriber::OnEvent>(s);  // and never unsubscribes
  Listener plain("plain", &log);
  event.Subscribe<&Listener::OnEvent>(&plain);
  // This handler is a lambda, not a method bound to an object, so skipping destroyed owners must
  // leave it in place.
  event.Subscribe(Delegate<>::Function([&] { log.emplace_back("lambda"); }));

  event.Invoke();
  // The count is read before Destroy; after the next frame `s` must not be dereferenced.
  EXPECT_EQ(s->calls, 1);
  Object::Destroy(go);
  rt.Frame(0.016);
  log.clear();
  event.Invoke();  // the destroyed subscriber is skipped (and never touched)
  EXPECT_EQ(log, (Calls{"plain", "lambda"}));
}

TEST_F(EventAssetTest, ArgumentsReachEveryHandlerUnchanged) {
  BodyPartEvent parts;
  std::vector<int32_t> seen;
  for (int i = 0; i < 2; ++i)
    parts.Subscribe(Delegate<BodyPart>::Function([&](BodyPart p) { seen.push_back(static_cast<int32_t>(p)); }));
  parts.Invoke(BodyPart::Torso);
  // The enum is compared by number, so Torso has to keep the value 3 for this to pass.
  EXPECT_EQ(seen, (std::vector<int32_t>{3, 3}));

  // Object arguments are the very same object for every handler, not copies.
  StringEvent texts;
  std::vector<const std::string*> addresses;
  for (int i = 0; i < 2; ++i)
    texts.Subscribe(Delegate<const std::string&>::Function([&](const std::string& s) { addresses.push_back(&s); }));
  // Kept in a named variable so that its address can be compared. A copy would hold equal text at
  // another address, which comparing the texts would not reveal.
  std::string text = "a text long enough not to fit in a small string";
  texts.Invoke(text);
  EXPECT_EQ(addresses, (std::vector<const std::string*>{&text, &text}));

  GameObject* go = GameObject::Create("t");
  TransformBoolEvent pair;
  std::vector<std::pair<Transform*, bool>> pairs;
  pair.Subscribe(Delegate<Transform*, bool>::Function([&](Transform* t, bool b) { pairs.emplace_back(t, b); }));
  pair.Invoke(go->transform(), true);
  ASSERT_EQ(pairs.size(), 1u);
  EXPECT_EQ(pairs[0].first, go->transform());
  EXPECT_TRUE(pairs[0].second);

  PopupEvent popup;
  std::string title, description;
  int clicked = 0;
  popup.Subscribe(Delegate<const std::string&, const std::string&, const std::vector<GenericButton>&>::Function(
      [&](const std::string& t, const std::string& d, const std::vector<GenericButton>& buttons) {
        // The strings and the button list are temporaries that end with the Invoke statement, so
        // the handler copies the texts and presses the buttons while it runs.
        title = t;
        description = d;
        for (auto& b : buttons) b.action();
      }));
  popup.Invoke("Title", "Description",
               {GenericButton("Close", [&] { ++clicked; }), GenericButton("Ok", [&] { clicked += 10; })});
  EXPECT_EQ(title, "Title");
  EXPECT_EQ(description, "Description");
  // The buttons add 1 and 10, so 11 shows that both ran once; a missed one would leave 1 or 10.
  EXPECT_EQ(clicked, 11);
}

}  // namespace
