#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <new>
#include <string>
#include <utility>
#include <vector>

#include "engine/Engine.h"

using namespace engine;

namespace {

std::vector<std::string> g_log;

struct Listener : Object {
  explicit Listener(std::string n) : Object(std::move(n)) {}
  CallbackList<int>* list = nullptr;
  void OnValue(int v) { g_log.push_back(name() + ":" + std::to_string(v)); }
  void Other(int v) { g_log.push_back(name() + "-other:" + std::to_string(v)); }
  void AddsAnother(int v) {
    OnValue(v);
    list->Add<&Listener::Other>(this);
  }
  void RemovesItself(int v) {
    OnValue(v);
    list->Remove<&Listener::RemovesItself>(this);
  }
};

using Log = std::vector<std::string>;

TEST(CallbackListTest, AppendDuplicatesAndRemoveLastEqual) {
  g_log.clear();
  Listener a("a"), b("b");
  CallbackList<int> list;
  list.Fire(0);  // an empty list does nothing
  list.Add<&Listener::OnValue>(&a);
  list.Add<&Listener::OnValue>(&b);
  list.Add<&Listener::OnValue>(&a);
  list.Add<&Listener::Other>(&a);
  list.Fire(1);
  EXPECT_EQ(g_log, (Log{"a:1", "b:1", "a:1", "a-other:1"}));

  // Same target, other method, is a different handler; removing takes the last equal entry.
  g_log.clear();
  EXPECT_TRUE(list.Remove<&Listener::OnValue>(&a));
  list.Fire(2);
  EXPECT_EQ(g_log, (Log{"a:2", "b:2", "a-other:2"}));
  Listener c("c");
  EXPECT_FALSE(list.Remove<&Listener::OnValue>(&c));

  // A method bound to no object is an empty handler: firing it does nothing.
  Listener* none = nullptr;
  EXPECT_FALSE(Bind<&Listener::OnValue>(none));
  list.Add<&Listener::OnValue>(none);
  g_log.clear();
  list.Fire(5);
  EXPECT_EQ(g_log, (Log{"a:5", "b:5", "a-other:5"}));
  EXPECT_TRUE(list.Remove<&Listener::OnValue>(none));

  list.Add<&Listener::OnValue>(&a);
  list.RemoveAll(Bind<&Listener::OnValue>(&a));
  g_log.clear();
  list.Fire(3);
  EXPECT_EQ(g_log, (Log{"b:3", "a-other:3"}));
}

TEST(CallbackListTest, ChangesDuringFiringTakeEffectNextTime) {
  g_log.clear();
  Listener a("a"), b("b");
  CallbackList<int> list;
  a.list = b.list = &list;
  list.Add<&Listener::AddsAnother>(&a);
  list.Add<&Listener::RemovesItself>(&b);
  list.Fire(1);
  EXPECT_EQ(g_log, (Log{"a:1", "b:1"}));
  g_log.clear();
  list.Fire(2);
  // b removed itself; a added Other during the first firing and again now.
  EXPECT_EQ(g_log, (Log{"a:2", "a-other:2"}));
  EXPECT_EQ(list.size(), 3u);
}

// Both firings skip handlers whose target was destroyed: calling one would run a method on
// freed memory (the handler reads a field, so the sanitizer sees it).
TEST(CallbackListTest, FiringSkipsDestroyedTargets) {
  for (bool live : {false, true}) {
    SCOPED_TRACE(live ? "FireLive" : "Fire");
    g_log.clear();
    Runtime rt;
    struct Owner : Behaviour {
      std::string tag = "owner";
      void OnValue(int v) { g_log.push_back(tag + ":" + std::to_string(v)); }
    };
    GameObject* go = GameObject::Create("o");
    Owner* owner = go->AddComponent<Owner>();
    CallbackList<int> list;
    list.Add<&Owner::OnValue>(owner);
    auto fn = Delegate<int>::Function([](int v) { g_log.push_back("fn:" + std::to_string(v)); }, go);
    list.Add(fn);
    list.Add(Delegate<int>::Function([](int v) { g_log.push_back("free:" + std::to_string(v)); }));
    auto fire = [&](int v) { live ? list.FireLive(v) : list.Fire(v); };
    fire(1);
    Object::Destroy(go);
    rt.Frame(0.016);
    fire(2);
    EXPECT_EQ(g_log, (Log{"owner:1", "fn:1", "free:1", "free:2"}));
    EXPECT_TRUE(list.Remove(fn));  // copies of a function delegate compare equal
  }
}

// A list of one method handler calls it directly; every change, copy and assignment decides
// anew whether a list is one. A list that stayed one by mistake would call a replaced,
// cleared or freed entry, or only the first of several.
TEST(CallbackListTest, EveryChangeDecidesWhetherTheLoneHandlerIsCalledDirectly) {
  Listener a("a"), b("b");
  auto* doomed = new Listener("doomed");
  auto list = std::make_unique<CallbackList<int>>();
  CallbackList<int> other;
  auto fn = Delegate<int>::Function([](int v) { g_log.push_back("fn:" + std::to_string(v)); });
  struct Step {
    const char* what;
    std::function<void()> change;
    Log expected;  // what firing the list with 1 logs afterwards
  };
  std::vector<Step> steps = {
      {"one", [&] { list->Add<&Listener::OnValue>(&a); }, {"a:1"}},
      {"a second", [&] { list->Add<&Listener::OnValue>(&b); }, {"a:1", "b:1"}},
      {"back to one", [&] { list->Remove<&Listener::OnValue>(&a); }, {"b:1"}},
      {"a second again", [&] { list->Add<&Listener::OnValue>(&a); }, {"b:1", "a:1"}},
      {"cleared",
       [&] {
         list->Remove<&Listener::OnValue>(&a);
         list->Clear();
       },
       {}},
      {"a lone function", [&] { list->Add(fn); }, {"fn:1"}},
      {"a method beside it, the function removed",
       [&] {
         list->Add<&Listener::OnValue>(&a);
         list->Remove(fn);
       },
       {"a:1"}},
      {"every entry of the lone handler removed", [&] { list->RemoveAll(Bind<&Listener::OnValue>(&a)); }, {}},
      {"a lone handler that adds another",
       [&] { list->Add<&Listener::AddsAnother>(&a); },
       {"a:1"}},  // and adds a-other for the next firing
      {"assigned one over several",
       [&] {
         other.Add<&Listener::OnValue>(&b);
         *list = other;
       },
       {"b:1"}},
      {"assigned several over one, in the same storage",
       [&] {
         list->Clear();
         list->Add<&Listener::OnValue>(&a);
         other.Add<&Listener::Other>(&b);
         *list = other;
       },
       {"b:1", "b-other:1"}},
      {"one, whose target goes",
       [&] {
         list->Clear();
         list->Add<&Listener::OnValue>(doomed);
         delete doomed;
       },
       {}},
      {"a copy of one, its original changed and gone",
       [&] {
         list->Clear();
         list->Add<&Listener::Other>(&a);
         auto original = std::exchange(list, std::make_unique<CallbackList<int>>(*list));
         original->Add<&Listener::OnValue>(&b);
       },
       {"a-other:1"}},
      {"a lone handler that removes itself",
       [&] {
         list->Clear();
         list->Add<&Listener::RemovesItself>(&b);
       },
       {"b:1"}},
  };
  for (const Step& step : steps) {
    SCOPED_TRACE(step.what);
    step.change();
    a.list = b.list = list.get();
    g_log.clear();
    list->Fire(1);
    EXPECT_EQ(g_log, step.expected);
  }
  g_log.clear();
  list->Fire(2);  // the handler that removed itself is gone
  EXPECT_EQ(g_log, Log{});
  EXPECT_TRUE(list->empty());
}

// Firings nest, and each walks the entries it started with: the inner one sees what the
// outer one's handlers changed before it began, the outer one never sees either's changes.
TEST(CallbackListTest, NestedFiringsEachKeepTheirOwnSnapshot) {
  g_log.clear();
  CallbackList<int> list;
  Listener a("a"), b("b");
  a.list = b.list = &list;
  int depth = 0;
  auto nest = Delegate<int>::Function([&](int v) {
    g_log.push_back("nest:" + std::to_string(v));
    if (depth++ == 0) {
      list.Remove<&Listener::OnValue>(&b);
      list.Add<&Listener::Other>(&a);
      list.Fire(v + 10);
      list.Add<&Listener::OnValue>(&b);
    }
  });
  list.Add(nest);
  list.Add<&Listener::OnValue>(&b);
  list.Fire(1);
  EXPECT_EQ(g_log, (Log{"nest:1", "nest:11", "a-other:11", "b:1"}));
  g_log.clear();
  list.Fire(2);
  EXPECT_EQ(g_log, (Log{"nest:2", "a-other:2", "b:2"}));
}

// A handler may take itself out or destroy the whole list: the firing under way ends over
// what it started with, and a function handler lives until its call returns (the sanitizer
// sees any use of freed memory).
TEST(CallbackListTest, AHandlerMayRemoveItselfOrDestroyTheList) {
  g_log.clear();
  {
    CallbackList<int> list;
    std::string text = "kept";  // the function's own state, read after its removal
    // The list holds the only copy of the function.
    list.Add(Delegate<int>::Function([&list, text](int v) {
      list.Clear();
      g_log.push_back(text + ":" + std::to_string(v));
    }));
    list.Fire(1);
    EXPECT_TRUE(list.empty());
  }
  EXPECT_EQ(g_log, (Log{"kept:1"}));

  for (int handlers : {1, 3}) {
    SCOPED_TRACE(handlers);
    g_log.clear();
    Listener a("a");
    auto* list = new CallbackList<int>();
    a.list = list;
    list->Add(Delegate<int>::Function([&list](int v) {
      g_log.push_back("deleter:" + std::to_string(v));
      delete list;
      list = nullptr;
    }));
    for (int i = 1; i < handlers; ++i) list->Add<&Listener::OnValue>(&a);
    list->Fire(4);
    EXPECT_EQ(list, nullptr);
    Log expected{"deleter:4"};
    for (int i = 1; i < handlers; ++i) expected.emplace_back("a:4");
    EXPECT_EQ(g_log, expected);
  }
}

// A handler reads its target's liveness where the object table keeps it; the table grows
// by thousands of objects without moving what handlers already read.
TEST(CallbackListTest, LivenessHoldsWhileTheObjectTableGrows) {
  g_log.clear();
  CallbackList<int> list;
  auto* early = new Listener("early");
  Listener kept("kept");
  list.Add<&Listener::OnValue>(early);
  list.Add<&Listener::OnValue>(&kept);
  std::vector<std::unique_ptr<Listener>> many;
  for (int i = 0; i < 5000; ++i) many.push_back(std::make_unique<Listener>("many"));
  list.Fire(1);
  delete early;
  many.clear();
  list.Fire(2);
  EXPECT_EQ(g_log, (Log{"early:1", "kept:1", "kept:2"}));
}

// An object made where a destroyed one lived is a different target: the dead entry neither
// answers for it nor is removed in its place.
TEST(CallbackListTest, AHandlerOfANewObjectAtADeadOnesAddressIsNotEqualToIt) {
  g_log.clear();
  alignas(Listener) unsigned char storage[sizeof(Listener)];
  auto* dead = new (storage) Listener("dead");
  CallbackList<int> list;
  list.Add<&Listener::OnValue>(dead);
  dead->~Listener();
  auto* reborn = new (storage) Listener("reborn");
  EXPECT_FALSE(list.Contains(Bind<&Listener::OnValue>(reborn)));
  EXPECT_FALSE(list.Remove<&Listener::OnValue>(reborn));
  list.Add<&Listener::OnValue>(reborn);
  list.Fire(1);
  EXPECT_EQ(g_log, (Log{"reborn:1"}));
  EXPECT_TRUE(list.Remove<&Listener::OnValue>(reborn));
  EXPECT_EQ(list.size(), 1u);  // the dead entry
  reborn->~Listener();
}

}  // namespace
