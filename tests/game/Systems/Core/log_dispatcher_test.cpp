/*
 * Tests three helpers: the log front end, the firing of callback lists, and the dispatcher that
 * queues actions for the main thread. Log output is read back through a LogCapture, which has to
 * exist before the calls it records. The dispatcher tests post actions first and then run a frame,
 * because the queue is emptied in the dispatcher's Update and not at the post. Frames are run by
 * hand, so a test can inspect the queue between a post and its drain.
 */
#include <gtest/gtest.h>

#include <stdexcept>
#include <string>
#include <thread>
#include <vector>

#include "engine/Engine.h"
#include "game/Systems/Core/ActionExtensions.h"
#include "game/Systems/Core/Dispatcher.h"
#include "game/Systems/Core/Log.h"

using namespace engine;
using Orvane::Systems::Utility::ActionExtensions;
using Orvane::Systems::Utility::Dispatcher;
using Orvane::Systems::Utility::Log;

namespace {

TEST(Log, EveryLineIsPrefixColonSpaceMessageAtItsLevel) {
  LogCapture capture;
  Log::Message("plain");
  Log::Warning("careful", "P");
  Log::Error("broken", "Storage");
  Log::Message("with prefix", "Pre", 0);
  Log::TemporaryCode();
  // Without a prefix the separator is still written, so "plain" comes out as ": plain".
  EXPECT_EQ(capture.entries(), (std::vector<LogEntry>{
                                   {LogLevel::Info, ": plain"},
                                   {LogLevel::Warning, "P: careful"},
                                   {LogLevel::Error, "Storage: broken"},
                                   {LogLevel::Info, "Pre: with prefix"},
                                   {LogLevel::Info, ": This feature is still Work in Progress!"},
                               }));
}

TEST(Log, LevelsBelowTheLogLevelAreDropped) {
  struct Case {
    int level;
    bool written;
  };
  // The cases sit on both sides of the threshold: -1 is dropped, while 0 and the higher 5 are
  // written.
  for (Case c : {Case{-1, false}, Case{0, true}, Case{5, true}}) {
    // A new capture for each case starts the count at zero; the five calls below then give five
    // entries or none.
    LogCapture capture;
    Log::Message("m", "", c.level);
    // The trailing argument selects the formatting form, which has to respect the level as the
    // plain one does.
    Log::Message("m {0}", "", c.level, 1);
    Log::Warning("w", "", c.level);
    Log::Error("e", "", c.level);
    Log::TemporaryCode(c.level);
    EXPECT_EQ(capture.entries().size(), c.written ? 5u : 0u) << "level " << c.level;
  }
}

TEST(Log, FormattingMessageReplacesNumberedPlaceholders) {
  LogCapture capture;
  // A placeholder may be used more than once: {0} fills both places with Head, and 12.5f is
  // written without trailing zeros.
  Log::Message("{0} hit {1} for {0}", "", 0, std::string("Head"), 12.5f);
  Log::Message("paused: {0}, resumed: {1}", "Life", 0, true, false);
  // Doubled braces stand for one literal brace and take no argument, so 3 still belongs to {0}.
  Log::Message("{{literal}} {0}", "", 0, 3);
  Log::Message("{1}", "", 0, 1);  // no second argument: reported, not written
  const auto& lines = capture.entries();
  // The failed format also leaves an entry, at error level, so four calls give four lines.
  ASSERT_EQ(lines.size(), 4u);
  EXPECT_EQ(lines[0], (LogEntry{LogLevel::Info, ": Head hit 12.5 for Head"}));
  EXPECT_EQ(lines[1], (LogEntry{LogLevel::Info, "Life: paused: True, resumed: False"}));
  EXPECT_EQ(lines[2], (LogEntry{LogLevel::Info, ": {literal} 3"}));
  EXPECT_EQ(lines[3].level, LogLevel::Error);
  EXPECT_NE(lines[3].text.find("{1}"), std::string::npos);
}

TEST(ActionExtensions, FireRunsEveryEntryInOrderWithTheSameArguments) {
  std::vector<std::string> calls;
  CallbackList<> none;
  ActionExtensions::Fire(none);  // empty: nothing happens

  CallbackList<int, float, std::string, bool> four;
  for (const char* label : {"first", "second"})
    four.Add(Delegate<int, float, std::string, bool>::Function(
        [&calls, label](int i, float f, const std::string& s, bool b) {
          // std::to_string writes a float with six decimals, hence 0.500000 in the expected text.
          calls.push_back(std::string(label) + " " + std::to_string(i) + " " + std::to_string(f) + " " + s +
                          (b ? " yes" : " no"));
        }));
  ActionExtensions::Fire(four, 1, 0.5f, std::string("x"), true);
  EXPECT_EQ(calls, (std::vector<std::string>{"first 1 0.500000 x yes", "second 1 0.500000 x yes"}));

  CallbackList<int> one;
  int sum = 0;
  one.Add(Delegate<int>::Function([&](int v) { sum += v; }));
  ActionExtensions::Fire(one, 4);
  EXPECT_EQ(sum, 4);
}

struct Counting : Behaviour {
  int calls = 0;
  void Count() { ++calls; }
};

// A handler whose owner was destroyed without removing it is skipped, not called into.
TEST(ActionExtensions, FireSkipsHandlersOfDestroyedOwners) {
  Runtime rt;
  auto* gone = GameObject::Create("gone")->AddComponent<Counting>();
  auto* kept = GameObject::Create("kept")->AddComponent<Counting>();
  CallbackList<> list;
  list.Add<&Counting::Count>(gone);
  list.Add<&Counting::Count>(kept);
  ActionExtensions::Fire(list);
  // Read before the destruction, because the component must not be touched through this pointer
  // once its object is gone.
  EXPECT_EQ(gone->calls, 1);
  Object::Destroy(gone->gameObject());
  rt.Frame(0.016);
  ActionExtensions::Fire(list);
  // One call from each Fire: the skipped handler ahead of it in the list does not stop the second
  // round.
  EXPECT_EQ(kept->calls, 2);
}

class DispatcherTest : public ::testing::Test {
 protected:
  void SetUp() override {
    dispatcher = GameObject::Create("Dispatcher")->AddComponent<Dispatcher>();
    rt.Frame(0.016);  // started: from now on it drains in every Update
  }
  Runtime rt;
  Dispatcher* dispatcher = nullptr;
  std::vector<std::string> calls;
};

TEST_F(DispatcherTest, PostsRunInOrderAtTheNextDrainNeverAtOnce) {
  dispatcher->RunOnMain([&] { calls.emplace_back("a"); });
  // This action posts another while the queue is being drained. The new one joins the back, so it
  // runs after c but still in the same frame.
  dispatcher->RunOnMain([&] {
    calls.emplace_back("b");
    dispatcher->RunOnMain([&] { calls.emplace_back("posted by b"); });
  });
  dispatcher->RunOnMain(nullptr);  // an empty action is skipped
  dispatcher->RunOnMain([&] { calls.emplace_back("c"); });
  EXPECT_TRUE(calls.empty());

  int64_t frame = Time::frameCount();
  std::vector<int64_t> frames;
  // Posted after the frame number was read, so the recorded value shows that the action ran in the
  // very next frame.
  dispatcher->RunOnMain([&] { frames.push_back(Time::frameCount()); });
  rt.Frame(0.016);
  EXPECT_EQ(calls, (std::vector<std::string>{"a", "b", "c", "posted by b"}));
  EXPECT_EQ(frames, (std::vector<int64_t>{frame + 1}));
  EXPECT_EQ(dispatcher->pending(), 0u);
}

TEST_F(DispatcherTest, PostsGoToTheSceneInstanceWhicheverDispatcherIsCalled) {
  GameObject* second = GameObject::Create("Second");
  {
    LogCapture capture;  // the duplicate announces that it goes
    auto* other = second->AddComponent<Dispatcher>();
    other->RunOnMain([&] { calls.emplace_back("via other"); });
    // The duplicate's own queue stays empty: its post went to the first dispatcher, whose count is
    // 1 below. The action therefore survives the removal of the duplicate.
    EXPECT_EQ(other->pending(), 0u);
  }
  EXPECT_EQ(dispatcher->pending(), 1u);
  rt.Frame(0.016);
  EXPECT_EQ(calls, (std::vector<std::string>{"via other"}));
}

TEST_F(DispatcherTest, AFailingActionIsReportedAndEndsTheDrainTheRestRunNextFrame) {
  dispatcher->RunOnMain([&] { calls.emplace_back("before"); });
  // The exception ends this drain, so "after" stays queued. The throwing action itself has already
  // left the queue, which is why the second frame reports no further error.
  dispatcher->RunOnMain([] { throw std::runtime_error("boom"); });
  dispatcher->RunOnMain([&] { calls.emplace_back("after"); });
  LogCapture capture;
  rt.Frame(0.016);
  EXPECT_EQ(calls, (std::vector<std::string>{"before"}));
  ASSERT_EQ(capture.texts(LogLevel::Error).size(), 1u);
  EXPECT_NE(capture.texts(LogLevel::Error)[0].find("boom"), std::string::npos);
  // The lock was released: another thread can post before the next drain.
  std::thread([&] { dispatcher->RunOnMain([&] { calls.emplace_back("from a thread"); }); }).join();
  // The two are "after", left from the broken drain, and the action from the thread, which was
  // joined first so that its post is certain to be counted.
  EXPECT_EQ(dispatcher->pending(), 2u);
  rt.Frame(0.016);
  EXPECT_EQ(calls, (std::vector<std::string>{"before", "after", "from a thread"}));
  EXPECT_EQ(capture.texts(LogLevel::Error).size(), 1u);
}

TEST_F(DispatcherTest, AnActionThatSwitchesTheDispatcherOffLosesNoLaterAction) {
  // Switching the component off in the middle of a drain does not cut it short: the action queued
  // behind this one still runs in the same frame.
  dispatcher->RunOnMain([&] { dispatcher->setEnabled(false); });
  dispatcher->RunOnMain([&] { calls.emplace_back("still runs"); });
  LogCapture capture;
  rt.Frame(0.016);
  EXPECT_EQ(calls, (std::vector<std::string>{"still runs"}));
  EXPECT_TRUE(capture.entries().empty());
}

TEST_F(DispatcherTest, PostsFromOtherThreadsRunOnTheMainThread) {
  std::thread::id mainThread = std::this_thread::get_id();
  std::vector<std::thread::id> ranOn;
  std::vector<std::thread> workers;
  for (int i = 0; i < 4; ++i)
    workers.emplace_back([&] {
      // Workers only post; the push to ranOn happens when the action runs. The vector needs no
      // lock as long as the actions all run on the main thread, which is what the test checks.
      for (int j = 0; j < 25; ++j) dispatcher->RunOnMain([&] { ranOn.push_back(std::this_thread::get_id()); });
    });
  // Joining first makes sure that all 4 x 25 = 100 posts are queued before the single frame that
  // has to run them.
  for (auto& w : workers) w.join();
  EXPECT_TRUE(ranOn.empty());
  rt.Frame(0.016);
  ASSERT_EQ(ranOn.size(), 100u);
  for (auto id : ranOn) EXPECT_EQ(id, mainThread);
}

TEST_F(DispatcherTest, AnInactiveDispatcherDoesNotDrain) {
  dispatcher->RunOnMain([&] { calls.emplace_back("a"); });
  // Posts made earlier are kept while the object is inactive and run in the first frame after it
  // is active again.
  dispatcher->gameObject()->SetActive(false);
  rt.Frame(0.016);
  EXPECT_TRUE(calls.empty());
  dispatcher->gameObject()->SetActive(true);
  rt.Frame(0.016);
  EXPECT_EQ(calls, (std::vector<std::string>{"a"}));
}

}  // namespace
