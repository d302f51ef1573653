#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/Engine.h"
#include "engine/core/Subscriptions.h"

using namespace engine;

namespace {

std::vector<std::string> g_heard;

// A list on a component, which may go before its listeners.
struct Speaker : Behaviour {
  CallbackList<int> said;
};

// Listens while enabled to a list it does not own and to the speaker on `speaker`.
struct Listener : Behaviour {
  CallbackList<int>* shared = nullptr;
  Handle<Speaker> speaker;
  Subscriptions<2> subscriptions;

  void OnEnable() override {
    if (shared) subscriptions.Add<&Listener::Heard>(*shared, this);
    if (Speaker* s = speaker.get()) subscriptions.Add<&Listener::Heard>(s->said, this, s);
  }
  void OnDisable() override { subscriptions.Clear(); }
  void Heard(int v) { g_heard.push_back(gameObject()->name() + ":" + std::to_string(v)); }
};

class SubscriptionsTest : public ::testing::Test {
 protected:
  void SetUp() override { g_heard.clear(); }
  Runtime rt;
  CallbackList<int> shared;
};

TEST_F(SubscriptionsTest, HeldWhileEnabledAndUndoneByClear) {
  GameObject* a = GameObject::Create("a");
  GameObject* b = GameObject::Create("b");
  for (GameObject* g : {a, b}) {
    g->SetActive(false);
    g->AddComponent<Listener>()->shared = &shared;
    g->SetActive(true);
  }
  shared.Fire(1);
  a->SetActive(false);
  shared.Fire(2);
  a->SetActive(true);  // enabled again: subscribed once, not twice
  shared.Fire(3);
  EXPECT_EQ(g_heard, (std::vector<std::string>{"a:1", "b:1", "b:2", "b:3", "a:3"}));

  Object::Destroy(a);
  Object::Destroy(b);
  rt.Frame(0.016);
  EXPECT_TRUE(shared.empty());
}

TEST_F(SubscriptionsTest, ClearUndoesOnTheSourceSubscribedToEvenWhenTheFieldChanged) {
  GameObject* g = GameObject::Create("g");
  g->SetActive(false);
  auto* listener = g->AddComponent<Listener>();
  listener->shared = &shared;
  g->SetActive(true);
  CallbackList<int> other;
  listener->shared = &other;
  g->SetActive(false);
  EXPECT_TRUE(shared.empty());
  EXPECT_TRUE(other.empty());
}

TEST_F(SubscriptionsTest, ASourceWhoseOwnerWentIsNotTouched) {
  Speaker* speaker = GameObject::Create("speaker")->AddComponent<Speaker>();
  GameObject* g = GameObject::Create("g");
  g->SetActive(false);
  g->AddComponent<Listener>()->speaker = speaker;
  g->SetActive(true);
  speaker->said.Fire(7);
  EXPECT_EQ(g_heard, (std::vector<std::string>{"g:7"}));

  // The speaker and its list go first; the listener's Clear must not reach into them (the
  // sanitizer build reports it if it does).
  Object::Destroy(speaker->gameObject());
  rt.Frame(0.016);
  Object::Destroy(g);
  rt.Frame(0.016);
  EXPECT_EQ(g_heard, (std::vector<std::string>{"g:7"}));
}

}  // namespace
