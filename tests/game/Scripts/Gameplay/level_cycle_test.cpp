// Plays the level cycle of a minimal game headless, with manual frames: spawn, begin, tap,
// kick, level end, continue (the next level spawned while the old one still stands, then the
// save request) and an upgrade bought through the panel's button.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "engine/Engine.h"
#include "engine/data/AssetDatabase.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "game/Scripts/Gameplay/FloatUpgradeReference.h"
#include "game/Scripts/Gameplay/FloatUpgradeSystem.h"
#include "game/Scripts/Gameplay/LevelsManager.h"
#include "game/Scripts/Gameplay/PowerMeter.h"
#include "game/Scripts/Gameplay/ScoreManager.h"
#include "game/Systems/Core/EventBus/EventManager.h"
#include "game/Systems/Core/EventBus/GameEvents.h"
#include "game/Systems/Core/Events/SimpleEvent.h"
#include "game/Systems/Core/ReactiveVariables/BoolVariable.h"
#include "game/Systems/Core/ReactiveVariables/FloatVariable.h"
#include "game/Systems/Core/ReactiveVariables/IntVariable.h"
#include "game/Systems/Input/CustomInput.h"
#include "game/Systems/UI/UIState.h"
#include "game/Systems/UI/UISystem.h"

using namespace engine;
using Orvane::Systems::Core::Events::SimpleEvent;
using Orvane::Systems::Core::ReactiveVariables::BoolVariable;
using Orvane::Systems::Core::ReactiveVariables::FloatVariable;
using Orvane::Systems::Core::ReactiveVariables::IntVariable;
using Orvane::Systems::UI::UISystem;
using Orvane::Thudder::Scripts::Events::EventManager;
using Orvane::Thudder::Scripts::Events::FloatUpgradeReference;

namespace {

class LevelCycle : public ::testing::Test {
 protected:
  void SetUp() override {
    EventManager::ClearAll();
    ASSERT_TRUE(db.Load(rt)) << db.errors()[0].ToString();
    levels = rt.FindAsset<LevelsManager>("LevelsManager");
    ui = rt.FindAsset<UISystem>("UISystem");
    input = rt.FindAsset<CustomInput>("Input");
    ASSERT_TRUE(levels && ui && input);
    // Stand-ins for the flight: the kick's receiver raises LevelStarted_Event first thing.
    EventManager::AddListener<Thudder_Event>(Delegate<const Thudder_Event&>::Function([this](const Thudder_Event& e) {
      kicks.push_back(e.direction);
      EventManager::Raise(LevelStarted_Event{});
    }));
    EventManager::AddListener<LevelSpawned_Event>(Delegate<const LevelSpawned_Event&>::Function(
        [this](const LevelSpawned_Event&) { calls.emplace_back("spawned"); }));
    Asset<SimpleEvent>("OnSave")->Subscribe(Delegate<>::Function([this] { calls.emplace_back("save"); }));
    Asset<BoolVariable>("PlayerHitGround")->onValueChanged.Add(Delegate<>::Function([this] {
      calls.emplace_back("ground");
    }));
  }
  void TearDown() override { EventManager::ClearAll(); }

  template <class T>
  T* Asset(const std::string& name) {
    return rt.FindAsset<T>(name);
  }
  GameObject* Canvas() { return rt.activeScene().rootObjects()[1]; }
  template <class T>
  T* UiPart(const std::string& path) {
    return Canvas()->transform()->Find(path)->GetComponent<T>();
  }
  void Press(const std::string& button) { UiPart<Button>(button)->Press(); }
  void Run(double seconds) {
    for (double t = 0; t < seconds - 1e-9; t += 0.02) rt.Frame(0.02);
  }
  std::string State() const { return ui->CurrentState ? ui->CurrentState->name() : ""; }

  Runtime rt;
  AssetDatabase db{std::filesystem::path(THUDDER_TEST_DATA) / "level-cycle"};
  LevelsManager* levels = nullptr;
  UISystem* ui = nullptr;
  CustomInput* input = nullptr;
  std::vector<Vector3> kicks;
  std::vector<std::string> calls;
};

TEST_F(LevelCycle, SpawnBeginKickEndContinueAndBuy) {
  // 0-1: the scene-created notification spawns the first level; the references are bound.
  EXPECT_EQ(levels->currentLevelGO(), nullptr);
  Asset<SimpleEvent>("SceneCreated")->Invoke();
  GameObject* first = levels->currentLevelGO();
  ASSERT_NE(first, nullptr);
  EXPECT_EQ(first->transform()->parent(), nullptr);
  EXPECT_EQ(calls, std::vector<std::string>{"spawned"});
  auto* power = Asset<FloatUpgradeSystem>("Power");
  EXPECT_EQ(Asset<FloatUpgradeReference>("PowerRef")->thisRef(), power);
  rt.Frame(0.02);
  EXPECT_EQ(State(), "Initial");  // the handler's first frame
  EXPECT_FALSE(UiPart<Text>("TapToKick/Prompt")->enabled());
  EXPECT_EQ(UiPart<Text>("PowerPanel/Price")->text(), "50");

  // 2: start. The score was left from before; it is cleared, the prompt armed and shown.
  Asset<FloatVariable>("Score")->SetValue(12);
  Press("StartButton");
  EXPECT_EQ(State(), "Gameplay");
  EXPECT_EQ(Asset<FloatVariable>("Score")->Value(), 0.0f);
  EXPECT_TRUE(UiPart<Text>("TapToKick/Prompt")->enabled());
  EXPECT_TRUE(UiPart<Image>("TapToKick/Icon")->enabled());

  // 3: the pointer has swung 0.82 s of its 1.6 s sweep: 43.56 degrees, zone "DY" (4.3).
  Run(0.8);
  Transform* pointer = first->transform()->Find("PowerMeter/Pointer");
  EXPECT_NEAR(pointer->localEulerAngles().y, 85 * 0.82f / 1.6f, 1e-3f);
  input->onPointerDown.Fire();
  EXPECT_FALSE(UiPart<Text>("TapToKick/Prompt")->enabled());
  EXPECT_FALSE(UiPart<Image>("TapToKick/Icon")->enabled());
  rt.Frame(0.02);
  EXPECT_EQ(first->transform()->Find("PowerMeter"), nullptr);  // the stopped meter is gone

  // 4-5: the kick lands 0.6 s after the tap; the ground flag returns to its default.
  Run(0.56);
  EXPECT_TRUE(kicks.empty());
  Run(0.06);
  ASSERT_EQ(kicks.size(), 1u);
  EXPECT_NEAR(kicks[0].x, -4.3f, 1e-5f);
  EXPECT_NEAR(kicks[0].y, 2.15f, 1e-5f);
  EXPECT_FALSE(Asset<BoolVariable>("PlayerHitGround")->Value());
  EXPECT_EQ(calls.back(), "ground");

  // A rewarded hit, the flight's end, then 11: the score goes to the currency.
  EXPECT_EQ(Asset<ScoreManager>("ScoreManager")->AddScore(), 60);
  Asset<FloatVariable>("PlayerProgression")->SetValue(0.97f);
  EventManager::Raise(LevelEnded_Event{});
  EXPECT_EQ(State(), "Finish");
  EXPECT_EQ(Asset<IntVariable>("Currency")->Value(), 60);

  // 12: continue. The next level stands beside the old one for the rest of the frame; the
  // save is asked for after the spawn.
  calls.clear();
  Press("ContinueButton");
  EXPECT_EQ(State(), "Upgrades");
  EXPECT_EQ(Asset<IntVariable>("CurrentLevel")->Value(), 1);
  GameObject* second = levels->currentLevelGO();
  ASSERT_NE(second, nullptr);
  EXPECT_NE(second, first);
  EXPECT_EQ(second->name(), "Level2");
  EXPECT_TRUE(IsAlive(first));
  EXPECT_TRUE(first->destroyRequested());
  EXPECT_EQ(calls, (std::vector<std::string>{"spawned", "save"}));
  EXPECT_FLOAT_EQ(Asset<FloatVariable>("PlayerProgression")->Value(), 0.0f);
  Handle<GameObject> old = first;
  rt.Frame(0.02);
  EXPECT_EQ(old.get(), nullptr);

  // Buying through the panel's button (bound in data to UIUpgradeSystem.OnClick).
  calls.clear();
  Press("PowerPanel");
  EXPECT_EQ(power->CurrentLevelIndex(), 1);
  EXPECT_EQ(Asset<IntVariable>("Currency")->Value(), 10);
  EXPECT_EQ(calls, std::vector<std::string>{"save"});
  EXPECT_EQ(UiPart<Text>("PowerPanel/Price")->text(), "Max Level");
  EXPECT_EQ(UiPart<Text>("PowerPanel/Value")->text(), "x1.5");
  EXPECT_EQ(UiPart<Text>("PowerPanel/Level")->text(), "Lv 2");
  EXPECT_FALSE(Canvas()->transform()->Find("PowerPanel/Coin")->gameObject()->activeSelf());

  // The next start continues at step 2 with a fresh prompt and meter.
  Press("StartButton");
  EXPECT_EQ(State(), "Gameplay");
  EXPECT_TRUE(UiPart<Text>("TapToKick/Prompt")->enabled());
  input->onPointerDown.Fire();  // at once: resting yaw 0, zone "DR" (3.5)
  Run(0.62);
  ASSERT_EQ(kicks.size(), 2u);
  EXPECT_NEAR(kicks[1].x, -7.0f, 1e-5f);
}

}  // namespace
