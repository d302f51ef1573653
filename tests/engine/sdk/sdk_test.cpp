/*
 * Drives the Analytics and Social facades inside a Runtime and checks their state and the log
 * lines they leave. Each test builds its Runtime first, adds a settings asset where it needs one,
 * and only then calls Current(). Analytics is ready as soon as Initialize returns, while Social
 * answers on the next frame, so the Social tests step rt.Frame and read what the Starter component
 * recorded through its bound handlers.
 */
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "engine/Engine.h"
#include "engine/sdk/Analytics.h"
#include "engine/sdk/AnalyticsSettings.h"
#include "engine/sdk/Social.h"
#include "engine/sdk/SocialSettings.h"

using namespace engine;

namespace {

TEST(AnalyticsTest, InitialisesOnceWithTheSettingsFromData) {
  Runtime rt;
  auto settings = std::make_unique<AnalyticsSettings>();
  settings->applicationId = "thudder";
  settings->buildVersion = "0.1.0";
  // The asset must be loaded before Initialize is called, or the defaults of the next test would
  // apply.
  rt.AddAsset(std::move(settings));
  LogCapture log;
  Analytics& a = Analytics::Current();
  EXPECT_FALSE(a.IsInitialized());
  a.Initialize();
  EXPECT_TRUE(a.IsInitialized());
  EXPECT_EQ(a.applicationId(), "thudder");
  // The second call may add one warning and no more; comparing the whole list rules out any extra
  // entry.
  a.Initialize();
  EXPECT_EQ(log.entries(),
            (std::vector<LogEntry>{
                {LogLevel::Detail, "Analytics: initialised for 'thudder' (build '0.1.0'); reports stay on this device"},
                {LogLevel::Warning, "Analytics: already initialised"}}));
}

TEST(AnalyticsTest, WithoutSettingsItWarnsAndUsesDefaults) {
  Runtime rt;
  LogCapture log;
  Analytics::Current().Initialize();
  EXPECT_TRUE(Analytics::Current().IsInitialized());
  EXPECT_EQ(log.texts(LogLevel::Warning),
            std::vector<std::string>{"Analytics: no AnalyticsSettings asset is loaded; using defaults"});
  EXPECT_TRUE(log.Contains("initialised for 'unnamed' (build 'unversioned')"));
}

// A starter component the way a game writes one: report an activation when initialised,
// otherwise initialise and report it on completion.
struct Starter : Behaviour {
  int completions = 0;
  std::vector<bool> shown;
  void Awake() override {
    // Awake runs inside AddComponent, so the facade's state at that moment picks the branch.
    if (Social::Current().IsInitialized()) {
      Social::Current().ActivateApp();
      return;
    }
    // Bind ties both handlers to this component, so an answer that comes after its destruction is
    // skipped instead of reaching a dead object.
    Social::Current().Initialize(Bind<&Starter::OnInitComplete>(this), Bind<&Starter::OnHide>(this));
  }
  void OnInitComplete() {
    ++completions;
    // Completion does not mean success: it also runs when the settings name no application, so the
    // state has to be asked first.
    if (Social::Current().IsInitialized())
      Social::Current().ActivateApp();
    else
      PlatformLog::Info("social failed to initialise");
  }
  void OnHide(bool isShown) { shown.push_back(isShown); }
};

TEST(SocialTest, InitialisationCompletesNextFrameAndTheActivationIsReported) {
  Runtime rt;
  auto settings = std::make_unique<SocialSettings>();
  settings->applicationId = "thudder";
  rt.AddAsset(std::move(settings));
  LogCapture log;
  auto* starter = GameObject::Create("social")->AddComponent<Starter>();
  EXPECT_FALSE(Social::Current().IsInitialized());  // not before the answer comes
  EXPECT_EQ(starter->completions, 0);
  rt.Frame(1.0 / 60);
  EXPECT_EQ(starter->completions, 1);
  EXPECT_TRUE(Social::Current().IsInitialized());
  EXPECT_EQ(Social::Current().activationCount(), 1);
  rt.Frame(1.0 / 60);
  EXPECT_EQ(starter->completions, 1);  // once only

  // A second starter finds the facade initialised and reports at once.
  GameObject::Create("again")->AddComponent<Starter>();
  // No frame is stepped before this check: the new starter's Awake took the ActivateApp branch,
  // which moves the count from 1 to 2.
  EXPECT_EQ(Social::Current().activationCount(), 2);
  EXPECT_EQ(log.texts(),
            (std::vector<std::string>{"Social: initialised for 'thudder'; nothing is sent from this device",
                                      "Social: app activation reported", "Social: app activation reported"}));

  // Only the first starter passed a hide handler, since the second returned from Awake before
  // calling Initialize.
  Social::Current().NotifyGameShown(false);
  Social::Current().NotifyGameShown(true);
  EXPECT_EQ(starter->shown, (std::vector<bool>{false, true}));
}

TEST(SocialTest, WithoutAnApplicationTheCompletionSeesItUninitialised) {
  Runtime rt;
  LogCapture log;
  auto* starter = GameObject::Create("social")->AddComponent<Starter>();
  rt.Frame(1.0 / 60);
  EXPECT_EQ(starter->completions, 1);
  EXPECT_FALSE(Social::Current().IsInitialized());
  EXPECT_EQ(Social::Current().activationCount(), 0);
  EXPECT_EQ(log.texts(), (std::vector<std::string>{"Social: the settings name no application; not initialised",
                                                   "social failed to initialise"}));
  Social::Current().ActivateApp();
  EXPECT_TRUE(log.Contains("Social: app activation ignored: not initialised"));
}

// Inside a frame: makes a starter and asks for its destruction at once.
struct SpawnAndDrop : Behaviour {
  Starter* spawned = nullptr;
  void Update() override {
    // Spawns on the first frame only. Afterwards the pointer is just a flag and must not be
    // followed, because its object is gone.
    if (spawned) return;
    spawned = GameObject::Create("social")->AddComponent<Starter>();
    // Awake has already asked for initialisation here, so the request is still pending when its
    // owner is destroyed.
    Object::Destroy(spawned->gameObject());
  }
};

TEST(SocialTest, ACompletionWhoseOwnerIsGoneIsSkipped) {
  Runtime rt;
  auto settings = std::make_unique<SocialSettings>();
  settings->applicationId = "thudder";
  rt.AddAsset(std::move(settings));
  GameObject::Create("spawner")->AddComponent<SpawnAndDrop>();
  rt.Frame(1.0 / 60);  // the starter asks, and is gone at the end of the frame
  EXPECT_FALSE(Social::Current().IsInitialized());
  rt.Frame(1.0 / 60);  // the answer comes: the starter's handler is skipped
  EXPECT_TRUE(Social::Current().IsInitialized());
  // OnInitComplete would have reported an activation, so 0 together with an initialised facade
  // shows that the handler did not run.
  EXPECT_EQ(Social::Current().activationCount(), 0);
  Social::Current().NotifyGameShown(false);  // its hide handler is skipped too (no crash under ASan)
}

}  // namespace
