/*
 * Checks how a group of systems is brought up. An event starts the handler, which goes through its
 * sequence in passes, initialises the entries whose prerequisites are initialised, and raises a
 * closing event when nothing is outstanding. The handler logs directly, whereas the BEGIN and END
 * lines of the systems are posted through the dispatcher and show up in a later frame, so the
 * cases choose when to run frames and when to clear the capture. Further cases cover the lifecycle
 * object that announces creation, start, pause and quit, and the last one lets its creation event
 * start the handler.
 */
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "engine/Engine.h"
#include "engine/routines/Scheduler.h"
#include "game/Systems/Core/ActionExtensions.h"
#include "game/Systems/Core/Dispatcher.h"
#include "game/Systems/Core/Events/LifecycleEvents.h"
#include "game/Systems/Core/Handler/SystemsHandler.h"
#include "game/Systems/Core/Handler/SystemsHandlingSequence.h"
#include "game/Systems/Core/OrvaneSystem.h"
#include "tests/engine/data/SetField.h"

using namespace engine;
using Orvane::Systems::Core::OrvaneSystem;
using Orvane::Systems::Core::Events::BoolEvent;
using Orvane::Systems::Core::Events::LifecycleEvents;
using Orvane::Systems::Core::Events::SimpleEvent;
using Orvane::Systems::Core::Handler::SystemsHandler;
using Orvane::Systems::Core::Handler::SystemsHandlingSequence;
using Orvane::Systems::Utility::ActionExtensions;
using Orvane::Systems::Utility::Dispatcher;
using testsupport::SetField;

namespace {

using Lines = std::vector<std::string>;

// A system that completes inside Initialize as many times as asked (0: never).
class TestSystem : public OrvaneSystem {
 public:
  // Set by a case before the notification: 0 leaves the system uninitialised after Initialize, 2
  // announces completion twice.
  int completions = 1;
  int initializeCalls = 0;
  int resetCalls = 0;
  void Initialize() override {
    OrvaneSystem::Initialize();
    ++initializeCalls;
    // Firing inside Initialize means the system counts as initialised when the call returns, so a
    // dependent entry further down the sequence can follow in the same pass.
    for (int i = 0; i < completions; ++i) ActionExtensions::Fire(onSystemInitialized);
  }
  void Reset() override {
    OrvaneSystem::Reset();
    ++resetCalls;
  }
};

struct Counter : Object {
  int calls = 0;
  void Count() { ++calls; }
};

class BootTest : public ::testing::Test {
 protected:
  void SetUp() override {
    GameObject::Create("Dispatcher")->AddComponent<Dispatcher>();
    rt.Frame(kStep);  // the dispatcher drains from the next frame on
    // The runtime takes ownership; `when` and `allHandled` are plain pointers that are good only
    // as long as `rt` lives.
    when = rt.AddAsset(std::make_unique<SimpleEvent>());
    allHandled = rt.AddAsset(std::make_unique<SimpleEvent>());
    // `done.calls` therefore tells how often the handler has announced the end of a run.
    allHandled->Subscribe<&Counter::Count>(&done);
  }

  TestSystem* System(const std::string& name) {
    auto s = std::make_unique<TestSystem>();
    // The name matters: the expected log lines identify systems by it.
    s->setName(name);
    return rt.AddAsset(std::move(s));
  }
  // The sequence and its handler, loaded as the data would load them.
  SystemsHandler* Handler(std::vector<SystemsHandlingSequence::SystemData> entries, bool withSequence = true) {
    auto sequence = std::make_unique<SystemsHandlingSequence>();
    sequence->systemsToHandle = std::move(entries);
    auto handler = std::make_unique<SystemsHandler>();
    handler->setName("SystemsHandler");
    // Without a sequence the field stays unset, and the sequence built above is discarded when
    // this function returns.
    if (withSequence) SetField(*handler, "_sequence", rt.AddAsset(std::move(sequence)));
    SetField(*handler, "_onAllSystemsHandled", allHandled);
    SetField(*handler, "_whenToHandle", when);
    // Added last, so the handler already has its fields when the runtime takes it in.
    return rt.AddAsset(std::move(handler));
  }
  // Runs frames of real time until `seconds` have passed.
  void Run(double seconds) {
    // The small tolerance keeps rounding in the summed steps from adding a frame: 0.5 seconds
    // should give 30 frames of 1/60, even if 30 steps add up to slightly less than 0.5.
    for (double t = 0; t < seconds - 1e-9; t += kStep) rt.Frame(kStep);
  }
  // Builds the expected summary, a single log entry that contains a line break. Summary(1, {"B"})
  // gives "1 systems." in the first row and "Left to handle: (1)=[B]" in the second.
  static std::string Summary(int handled, std::vector<std::string> left) {
    std::string names;
    for (size_t i = 0; i < left.size(); ++i) names += (i ? ", " : "") + left[i];
    return ": <color=#00FF00>Orvane.Systems.Core.Handler.SystemsHandler: " + std::to_string(handled) +
           " systems.</color>\n<color=#FF0000>Left to handle: (" + std::to_string(left.size()) + ")=[" + names +
           "]</color>";
  }

  static constexpr double kStep = 1.0 / 60.0;
  const std::string kAll = ": <color=#FFFF00>ALL systems handled!</color>";
  const std::string kRerun = ": Rerun loop because systems uninitialized";
  Runtime rt;
  SimpleEvent* when = nullptr;
  SimpleEvent* allHandled = nullptr;
  Counter done;
};

TEST_F(BootTest, PrerequisitesFirstBootsEverythingInsideTheNotification) {
  TestSystem* a = System("A");
  TestSystem* b = System("B");
  // An entry holds the system, its prerequisites and a flag that the cases here leave false.
  Handler({{a, {}, false}, {b, {a}, false}});
  LogCapture capture;
  when->Invoke();
  // No frame has run yet, so both systems were handled within Invoke: A completes in its own
  // Initialize, and B finds its prerequisite met when its turn comes.
  EXPECT_EQ(capture.texts(), (Lines{Summary(2, {}), kAll}));
  EXPECT_EQ(done.calls, 1);
  EXPECT_TRUE(a->IsInitialized());
  EXPECT_TRUE(b->IsInitialized());

  // The BEGIN and END lines were posted and appear at the next drain, in posting order.
  capture.Clear();
  rt.Frame(kStep);
  EXPECT_EQ(
      capture.texts(),
      (Lines{": <color=#0000FF> A </color> Initialization BEGIN!", ": <color=#00FF00> A</color> Initialization END!",
             ": <color=#0000FF> B </color> Initialization BEGIN!", ": <color=#00FF00> B</color> Initialization END!"}));
}

TEST_F(BootTest, APrerequisiteListedLaterWaitsForTheNextPass) {
  TestSystem* a = System("A");
  TestSystem* b = System("B");
  // B is looked at first, while A is still uninitialised, so it is passed over; A is then
  // initialised, but the pass does not go back to B.
  SystemsHandler* handler = Handler({{b, {a}, false}, {a, {}, false}});
  LogCapture capture;
  double started = Time::unscaledTime();
  // If the closing event never came, this value would stay and the check of the delay below would
  // fail.
  double finished = -1;
  allHandled->Subscribe(Delegate<>::Function([&] { finished = Time::unscaledTime(); }));
  when->Invoke();
  // Traced: B is held up by A, one system is handled and B is left, a rerun is announced, and the
  // report on B shows A as True because A was initialised later in the same pass.
  EXPECT_EQ(capture.texts(), (Lines{": System not initialized: A", Summary(1, {"B"}), kRerun,
                                    ": B - is NOT Initialized", ":  DependencyA - True"}));
  EXPECT_EQ(done.calls, 0);
  using Systems = std::vector<OrvaneSystem*>;
  EXPECT_EQ(handler->systemsHandled(), (Systems{a}));
  EXPECT_EQ(handler->systemsLeftToHandle(), (Systems{b}));

  capture.Clear();
  Run(0.5);
  EXPECT_EQ(done.calls, 1);
  // Only a lower bound is checked, because the second pass can start no earlier than a frame that
  // falls after the delay. The tolerance absorbs rounding in the summed frame times.
  EXPECT_GE(finished - started, SystemsHandler::INITIALIZER_DELAY - 1e-6);
  // The second pass initialises B and ends the run; the posted lines of both passes follow.
  Lines lines = capture.texts();
  ASSERT_GE(lines.size(), 2u);
  // The first pass posted its lines during Invoke, before the capture was cleared, but they are
  // written only when frames run and so come ahead of the second pass.
  EXPECT_EQ(lines[0], ": <color=#0000FF> A </color> Initialization BEGIN!");
  std::vector<std::string> passLines;
  // The filter removes the posted BEGIN and END lines. The handler's own messages say
  // "initialized" or "Initialized", which does not contain the search word, so they are kept.
  for (auto& l : lines)
    if (l.find("Initialization") == std::string::npos) passLines.push_back(l);
  // The summary counts over the whole run, not per pass: A from the first pass and B from the
  // second make 2.
  EXPECT_EQ(passLines, (Lines{Summary(2, {}), kAll}));
  EXPECT_EQ(b->initializeCalls, 1);
  // The handled systems are listed in the order they were initialised, not in sequence order.
  EXPECT_EQ(handler->systemsHandled(), (Systems{a, b}));
  EXPECT_TRUE(handler->systemsLeftToHandle().empty());
}

// The passes poll on the slow segment, which runs on real time: a stopped game clock does not
// hold the boot back.
TEST_F(BootTest, PollingGoesOnWhileGameTimeStands) {
  TestSystem* a = System("A");
  TestSystem* b = System("B");
  // B stands before its prerequisite, which forces a second pass; with the order reversed the boot
  // would end inside Invoke and never have to wait.
  Handler({{b, {a}, false}, {a, {}, false}});
  Time::SetTimeScale(0);
  when->Invoke();
  EXPECT_FALSE(b->IsInitialized());
  Run(0.5);
  EXPECT_TRUE(b->IsInitialized());
  EXPECT_EQ(done.calls, 1);
}

TEST_F(BootTest, ASystemThatNeverCompletesIsPolledButInitialisedOnce) {
  TestSystem* a = System("A");
  TestSystem* stuck = System("Stuck");
  stuck->completions = 0;
  TestSystem* outside = System("Outside");  // a prerequisite that is not in the sequence
  TestSystem* c = System("C");
  Handler({{a, {}, false}, {stuck, {}, false}, {c, {a, outside}, false}});
  LogCapture capture;
  when->Invoke();
  // Stuck is among the 2 handled systems although it never completes: handled means that
  // Initialize was called. It still keeps the run open, so it is reported together with C, whose
  // prerequisite Outside is never initialised by anyone.
  Lines firstPass{": System not initialized: Outside", Summary(2, {"C"}),          kRerun,
                  ": Stuck - is NOT Initialized",      ": C - is NOT Initialized", ":  DependencyA - True",
                  ":  DependencyOutside - False"};
  EXPECT_EQ(capture.texts(), firstPass);

  // Every later pass reports the same block without a summary, since it initialises nothing.
  capture.Clear();
  Run(1.0);
  Lines laterPass{": System not initialized: Outside",
                  kRerun,
                  ": Stuck - is NOT Initialized",
                  ": C - is NOT Initialized",
                  ":  DependencyA - True",
                  ":  DependencyOutside - False"};
  std::vector<std::string> passLines;
  for (auto& l : capture.texts())
    if (l.find("Initialization") == std::string::npos) passLines.push_back(l);
  // Requires at least two later passes, 12 lines of 6 each; with no lines at all the remainder
  // check and the loop below would pass without testing anything.
  ASSERT_GE(passLines.size(), 2 * laterPass.size());
  // Only whole blocks are accepted, so an extra summary or a missing line in some pass is noticed
  // here.
  ASSERT_EQ(passLines.size() % laterPass.size(), 0u);
  for (size_t i = 0; i < passLines.size(); ++i) EXPECT_EQ(passLines[i], laterPass[i % laterPass.size()]);
  // Passes are at least the delay apart: no more than one per 0.1 s.
  EXPECT_LE(passLines.size() / laterPass.size(), 10u);
  // Later passes look at Stuck again but do not call Initialize on it a second time.
  EXPECT_EQ(stuck->initializeCalls, 1);
  EXPECT_EQ(done.calls, 0);
}

TEST_F(BootTest, EmptySequenceIsHandledAtOnce) {
  Handler({});
  LogCapture capture;
  when->Invoke();
  // There is no summary line, since nothing was initialised, and the closing event comes within
  // Invoke without a frame.
  EXPECT_EQ(capture.texts(), (Lines{kAll}));
  EXPECT_EQ(done.calls, 1);
}

TEST_F(BootTest, AHandlerWithoutASequenceReportsAndNeverFinishes) {
  Handler({}, false);
  LogCapture capture;
  when->Invoke();
  Run(0.5);
  // A single entry after half a second of frames shows that the handler gives up after its error
  // instead of polling and reporting again.
  ASSERT_EQ(capture.entries().size(), 1u);
  EXPECT_EQ(capture.entries()[0].level, LogLevel::Error);
  EXPECT_NE(capture.entries()[0].text.find("_sequence"), std::string::npos);
  EXPECT_EQ(done.calls, 0);
}

TEST_F(BootTest, ASecondNotificationResetsAndInitialisesEverythingAgain) {
  TestSystem* a = System("A");
  TestSystem* twice = System("Twice");
  twice->completions = 2;
  Handler({{a, {}, false}, {twice, {a}, false}});
  when->Invoke();
  // Writes out the posted lines of the first run, so that the capture started next sees only those
  // of the second.
  rt.Frame(kStep);
  LogCapture capture;
  when->Invoke();
  // Two resets for two notifications: the first run resets the systems as well, even though they
  // had never been initialised.
  EXPECT_EQ(a->resetCalls, 2);
  EXPECT_EQ(a->initializeCalls, 2);
  EXPECT_EQ(twice->initializeCalls, 2);
  EXPECT_EQ(done.calls, 2);
  // The count is 2 rather than 4, so the record of handled systems starts over with each
  // notification. Completing twice does not make Twice count double either.
  EXPECT_EQ(capture.texts(), (Lines{Summary(2, {}), kAll}));
  // A system that announces completion twice logs its END line twice.
  capture.Clear();
  rt.Frame(kStep);
  // A logs one END although this is its second run, so what the first run hooked up to its
  // completion does not add to the second.
  EXPECT_EQ(capture.texts(), (Lines{": <color=#0000FF> A </color> Initialization BEGIN!",
                                    ": <color=#00FF00> A</color> Initialization END!",
                                    ": <color=#0000FF> Twice </color> Initialization BEGIN!",
                                    ": <color=#00FF00> Twice</color> Initialization END!",
                                    ": <color=#00FF00> Twice</color> Initialization END!"}));
}

TEST(OrvaneSystem, CompletionMarksInitialisedWithOrWithoutADispatcher) {
  Runtime rt;
  auto* s = rt.AddAsset(std::make_unique<TestSystem>());
  LogCapture capture;
  s->Initialize();
  EXPECT_TRUE(s->IsInitialized());
  // Gives a posted line the chance to appear before the log is checked for being empty.
  rt.Frame(0.016);
  EXPECT_TRUE(capture.entries().empty());  // no dispatcher: nothing to post the lines through
  s->Reset();
  EXPECT_FALSE(s->IsInitialized());
  // Once unloaded, firing the list no longer marks it.
  s->OnDisable();
  ActionExtensions::Fire(s->onSystemInitialized);
  EXPECT_FALSE(s->IsInitialized());
  // Undoes the direct OnDisable call, so the system is enabled again when the runtime goes away.
  s->OnEnable();
}

// ---- the lifecycle object ----

class LifecycleTest : public ::testing::Test {
 protected:
  void SetUp() override {
    // Loops over the addresses of the member pointers, so the assignment fills the members
    // themselves and not copies.
    for (auto* e : {&created, &started, &paused, &resumed, &quit}) {
      *e = rt.AddAsset(std::make_unique<SimpleEvent>());
    }
    pauseFlag = rt.AddAsset(std::make_unique<BoolEvent>());
    created->Subscribe(Delegate<>::Function([this] { calls.emplace_back("created"); }));
    started->Subscribe(Delegate<>::Function([this] { calls.emplace_back("started"); }));
    paused->Subscribe(Delegate<>::Function([this] { calls.emplace_back("paused"); }));
    resumed->Subscribe(Delegate<>::Function([this] { calls.emplace_back("resumed"); }));
    quit->Subscribe(Delegate<>::Function([this] { calls.emplace_back("quit"); }));
    // Records the argument as well, so a pause and a resume can be told apart on this event.
    pauseFlag->Subscribe(
        Delegate<bool>::Function([this](bool p) { calls.emplace_back(p ? "flag:true" : "flag:false"); }));
  }
  // A lifecycle object whose fields are filled before it is created, as loading does.
  LifecycleEvents* Make(const std::string& name) {
    GameObject* go = GameObject::Create(name);
    // Kept inactive while the fields are filled, because adding the component to an active object
    // would wake it with its events unset. The SetActive(true) below is what makes it announce its
    // creation, so `created` has fired by the time Make returns.
    go->SetActive(false);
    auto* l = go->AddComponent<LifecycleEvents>();
    SetField(*l, "_pauseEvent", pauseFlag);
    SetField(*l, "_pauseEv", paused);
    SetField(*l, "_resumeEv", resumed);
    SetField(*l, "_quitEvent", quit);
    SetField(*l, "_createdEvent", created);
    SetField(*l, "_startEvent", started);
    go->SetActive(true);
    return l;
  }

  Runtime rt;
  SimpleEvent *created = nullptr, *started = nullptr, *paused = nullptr, *resumed = nullptr, *quit = nullptr;
  BoolEvent* pauseFlag = nullptr;
  std::vector<std::string> calls;
};

TEST_F(LifecycleTest, EachMomentFiresItsEventsAndLogsItsLine) {
  LogCapture capture;
  Make("Lifecycle");
  EXPECT_EQ(Time::targetFrameRate(), 60);
  EXPECT_EQ(calls, (Lines{"created"}));
  rt.Frame(0.016);
  rt.Frame(0.016);  // the first frame only
  EXPECT_EQ(calls, (Lines{"created", "started"}));

  rt.SetPaused(true);
  rt.SetPaused(false);
  rt.Quit();
  // Pausing and resuming each raise two events, first the one without an argument and then the
  // flag event. That makes seven calls, but only five log lines, since each change of the pause
  // state is logged once with its value.
  EXPECT_EQ(calls, (Lines{"created", "started", "paused", "flag:true", "resumed", "flag:false", "quit"}));
  EXPECT_EQ(capture.texts(),
            (Lines{": Awake event invoked", ": Start event invoked", ": Pause event invoked with value: True",
                   ": Pause event invoked with value: False", ": Quit event invoked"}));
}

TEST_F(LifecycleTest, ASecondLifecycleObjectWarnsDestroysItselfButStillAnnouncesCreation) {
  LifecycleEvents* first = Make("First");
  LogCapture capture;
  LifecycleEvents* second = Make("Second");
  // The warning comes first and creation is announced after it: finding another instance does not
  // cut the rest of the wake-up short, which is why `created` fires twice.
  EXPECT_EQ(capture.entries(),
            (std::vector<LogEntry>{{LogLevel::Warning, ": Destroying this instance because I found another."},
                                   {LogLevel::Info, ": Awake event invoked"}}));
  EXPECT_EQ(calls, (Lines{"created", "created"}));
  // Taken while the object still exists. The handle turns false once the object is gone, which a
  // plain pointer could not show.
  Handle<GameObject> secondObject = second->gameObject();
  rt.Frame(0.016);
  EXPECT_FALSE(secondObject);
  EXPECT_EQ(LifecycleEvents::Instance(), first);
}

TEST_F(LifecycleTest, MissingEventsAreReportedAndLeftOut) {
  LogCapture capture;
  // The object is active, so the component wakes inside AddComponent, before any field could be
  // set.
  GameObject::Create("Bare")->AddComponent<LifecycleEvents>();
  rt.Frame(0.016);
  rt.SetPaused(true);
  auto errors = capture.texts(LogLevel::Error);
  // One error for each of the six event fields that Make fills in the other cases.
  ASSERT_EQ(errors.size(), 6u);
  EXPECT_EQ(errors[0], "LifecycleEvents on 'Bare': _pauseEvent is not set");
  // The log lines do not depend on the events: the pause is logged with its value although there
  // is nothing to raise.
  EXPECT_EQ(capture.texts(LogLevel::Info),
            (Lines{": Awake event invoked", ": Start event invoked", ": Pause event invoked with value: True"}));
}

// The scene's boot: the lifecycle object's creation starts the handler; on the first frame
// the start is announced (Starts run before Updates) and the dispatcher's first drain writes
// the posted lines.
TEST(Boot, TheLifecycleCreationStartsTheBootSequence) {
  Runtime rt;
  auto* created = rt.AddAsset(std::make_unique<SimpleEvent>());
  auto* allHandled = rt.AddAsset(std::make_unique<SimpleEvent>());
  auto* a = rt.AddAsset(std::make_unique<TestSystem>());
  a->setName("First");
  auto* b = rt.AddAsset(std::make_unique<TestSystem>());
  b->setName("Second");
  auto sequence = std::make_unique<SystemsHandlingSequence>();
  sequence->systemsToHandle = {{a, {}, false}, {b, {a}, false}};
  auto handler = std::make_unique<SystemsHandler>();
  SetField(*handler, "_sequence", rt.AddAsset(std::move(sequence)));
  SetField(*handler, "_onAllSystemsHandled", allHandled);
  SetField(*handler, "_whenToHandle", created);
  rt.AddAsset(std::move(handler));

  LogCapture capture;
  // Built detached so that the components do not wake before `_createdEvent` is set;
  // SetParent(nullptr) below places the object in the scene and sets off the boot.
  GameObject* root = GameObject::CreateDetached("Persistent");
  root->AddComponent<Dispatcher>();
  auto* life = root->AddComponent<LifecycleEvents>();
  SetField(*life, "_createdEvent", created);
  root->transform()->SetParent(nullptr);
  rt.Frame(1.0 / 60);
  // The lifecycle events this case leaves unset are reported as errors; the rest is the boot.
  EXPECT_EQ(capture.texts(LogLevel::Error).size(), 5u);
  // The handler's lines stand before "Awake event invoked" because the whole run happens inside
  // the creation event, which the lifecycle object raises before it logs. The BEGIN and END lines
  // were posted during that run but wait for the frame, so they follow the start.
  EXPECT_EQ(capture.texts(LogLevel::Info),
            (Lines{
                // NOLINTNEXTLINE(bugprone-suspicious-missing-comma): one line of two rows
                ": <color=#00FF00>Orvane.Systems.Core.Handler.SystemsHandler: 2 systems.</color>\n"
                "<color=#FF0000>Left to handle: (0)=[]</color>",
                ": <color=#FFFF00>ALL systems handled!</color>",
                ": Awake event invoked",
                ": Start event invoked",
                ": <color=#0000FF> First </color> Initialization BEGIN!",
                ": <color=#00FF00> First</color> Initialization END!",
                ": <color=#0000FF> Second </color> Initialization BEGIN!",
                ": <color=#00FF00> Second</color> Initialization END!",
            }));
}

}  // namespace
