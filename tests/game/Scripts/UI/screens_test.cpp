/*
 * Drives small in-memory scenes and assets through the engine and checks what the UI does in
 * response. The first two tests load content into a Runtime, press buttons or raise events, and
 * record the effects through delegates added to the loaded assets. The remaining tests never load:
 * they pass a database straight to Validate and search the fault texts it returns. EventManager is
 * reached through static calls, so the test that raises events through it clears it at both ends.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/Engine.h"
#include "engine/data/AssetDatabase.h"
#include "engine/data/Validation.h"
#include "engine/ui/Button.h"
#include "engine/ui/Text.h"
#include "game/Systems/Core/EventBus/EventManager.h"
#include "game/Systems/Core/EventBus/GameEvents.h"
#include "game/Systems/Core/Events/SimpleEvent.h"
#include "game/Systems/Core/ReactiveVariables/BoolVariable.h"
#include "game/Systems/UI/UIState.h"
#include "game/Systems/UI/UISystem.h"

using Orvane::Systems::UI::UIState;
using Orvane::Systems::UI::UISystem;
using Orvane::Thudder::Scripts::Events::EventManager;

namespace {

// All four states name the same UISystem asset, which is why one onStateChanged listener sees
// every change. The scene below refers to the states by these names.
const char* kStates = R"({"assets": [
  {"type": "UISystem", "name": "UISystem"},
  {"type": "UIState", "name": "Initial", "fields": {"_system": "UISystem"}},
  {"type": "UIState", "name": "Gameplay", "fields": {"_system": "UISystem"}},
  {"type": "UIState", "name": "Finish", "fields": {"_system": "UISystem"}},
  {"type": "UIState", "name": "Upgrades", "fields": {"_system": "UISystem"}}]})";

// The order of the objects matters: the test presses buttons by root index, so Start must stay at
// 1 and Continue at 2, and index 0 is the handler that gets deactivated.
const char* kScene = R"({"objects": [
  {"name": "Handler", "components": [{"type": "UIHandler", "fields": {"_uiSystem": "UISystem",
    "_initialState": "Initial", "_gameplayState": "Gameplay", "_finishState": "Finish", "_upgradesState": "Upgrades"}}]},
  {"name": "Start", "components": [{"type": "Button"}, {"type": "UIStartButton"}]},
  {"name": "Continue", "components": [{"type": "Button"}, {"type": "UIContinueButton"}]},
  {"name": "Assets", "components": [{"type": "AssetListReferencer"}]}]})";

TEST(Screens, TheStatesFollowTheLevelEventsEveryTimeTheyCome) {
  EventManager::ClearAll();
  engine::Runtime rt;
  engine::AssetDatabase db(engine::ContentSource::Memory({{"assets/ui.json", kStates}, {"scene.json", kScene}}));
  // The streamed text is evaluated only when the assertion fails, so errors()[0] is not touched
  // after a successful load.
  ASSERT_TRUE(db.Load(rt)) << db.errors()[0].ToString();
  std::vector<std::string> shown;
  // Added after the load, which creates the asset, and before the first frame, so that the Initial
  // state is recorded too.
  rt.FindAsset<UISystem>("UISystem")->onStateChanged.Add(engine::Delegate<UIState*>::Function([&](UIState* s) {
    shown.push_back(s->name());
  }));
  auto press = [&](int root) { rt.activeScene().rootObjects()[root]->GetComponent<engine::Button>()->Press(); };

  rt.Frame(0.02);  // initial at the handler's first frame
  press(1);        // start
  press(1);        // twice: shown twice
  EventManager::Raise(LevelEnded_Event{});
  press(2);  // continue
  press(1);
  press(2);  // continue while the level has not ended: upgrades all the same
  EXPECT_EQ(shown, (std::vector<std::string>{"Initial", "Gameplay", "Gameplay", "Finish", "Upgrades", "Gameplay",
                                             "Upgrades"}));

  rt.activeScene().rootObjects()[0]->SetActive(false);  // inactive, the handler no longer listens
  press(1);
  // The seven entries compared above are all there is; a handler still listening would have added
  // another Gameplay and made it eight.
  EXPECT_EQ(shown.size(), 7u);
  EventManager::ClearAll();
}

// A settings switch: a press flips its variable and asks for the save; its label follows the
// variable, also when something else writes it (the save being loaded).
TEST(Screens, ASettingSwitchFlipsItsVariableAsksForTheSaveAndShowsIt) {
  // No frame runs in this test: the label has to be right after the load alone and straight after
  // each press or write.
  engine::Runtime rt;
  engine::AssetDatabase db(engine::ContentSource::Memory({{"assets/settings.json", R"({"assets": [
    {"type": "BoolVariable", "name": "MusicOn", "fields": {"defaultValue": true, "val": true}},
    {"type": "SimpleEvent", "name": "SaveRequest"}]})"},
                                                          {"scene.json", R"({"objects": [
    {"name": "Toggle", "components": [{"type": "Button"}, {"type": "UISettingToggle", "fields": {
      "_variable": "MusicOn", "_onSave": "SaveRequest", "_label": "label", "_caption": "MUSIC"}}],
     "children": [{"name": "Label", "id": "label", "components": [{"type": "Text"}]}]}]})"}}));
  ASSERT_TRUE(db.Load(rt)) << db.errors()[0].ToString();
  auto* music = rt.FindAsset<Orvane::Systems::Core::ReactiveVariables::BoolVariable>("MusicOn");
  int saves = 0;
  rt.FindAsset<Orvane::Systems::Core::Events::SimpleEvent>("SaveRequest")->Subscribe(engine::Delegate<>::Function([&] {
    ++saves;
  }));
  engine::GameObject* toggle = rt.activeScene().rootObjects()[0];
  // Reads the text afresh on each call, so each check sees the current label.
  auto label = [&] { return toggle->GetComponentInChildren<engine::Text>()->text(); };
  EXPECT_EQ(label(), "MUSIC ON");
  toggle->GetComponent<engine::Button>()->Press();
  EXPECT_FALSE(music->Value());
  EXPECT_EQ(label(), "MUSIC OFF");
  EXPECT_EQ(saves, 1);
  // Written from outside the button: the label must follow, while the save count stays at 1
  // because only a press asks for a save.
  music->SetValue(true);
  EXPECT_EQ(label(), "MUSIC ON");
  EXPECT_EQ(saves, 1);
}

// Validates the given files without loading them and returns each fault as text, in the order
// reported.
std::vector<std::string> Faults(std::map<std::string, std::string> files) {
  engine::AssetDatabase db(engine::ContentSource::Memory(std::move(files)));
  std::vector<std::string> out;
  for (auto& f : engine::Validate(db).faults) out.push_back(f.ToString());
  return out;
}

// True when at least one fault contains the fragment. An empty list gives false, so a negative
// check means something only next to positive ones on the same list.
bool Has(const std::vector<std::string>& faults, const std::string& fragment) {
  for (auto& f : faults)
    if (f.find(fragment) != std::string::npos) return true;
  return false;
}

// The four onClick entries differ in one point each: 0 is correct, 1 misspells the method, 2
// targets the id of an object instead of a component, and 3 has no target. The fault texts carry
// the entry's index, which ties each expectation to its case.
TEST(GameplayContentChecks, AnEmptyLevelListAndUnknownClickMethodsAreNamed) {
  auto faults = Faults({
      {"assets/game.json", R"({"assets": [
        {"type": "LevelsManager", "name": "Levels"},
        {"type": "FloatUpgradeReference", "name": "Ref"}]})"},
      {"scene.json", R"({"objects": [{"name": "Panel", "components": [
        {"type": "UIUpgradeSystem", "id": "panel", "fields": {"_variable": "Ref"}},
        {"type": "Button", "fields": {"onClick": [
          {"target": "panel", "method": "OnClick"},
          {"target": "panel", "method": "OnClik"},
          {"target": "whole", "method": "OnClick"},
          {"method": "OnClick"}]}}]},
        {"name": "Whole", "id": "whole"}]})"},
  });
  EXPECT_TRUE(Has(faults, "assets/game.json")) << ::testing::PrintToString(faults);
  EXPECT_TRUE(Has(faults, "_levels is empty"));
  EXPECT_FALSE(Has(faults, "onClick[0]"));
  EXPECT_TRUE(Has(faults, "onClick[1].method \"OnClik\" is no callable method of UIUpgradeSystem; callable: OnClick"));
  // The id "whole" belongs to a GameObject, so the method is looked up on its Transform; the hint
  // checked next tells the designer to use a component's id.
  EXPECT_TRUE(Has(faults, "onClick[2].method \"OnClick\" is no callable method of Transform"));
  EXPECT_TRUE(Has(faults, "give the id of the component"));
  EXPECT_TRUE(Has(faults, "onClick[3].target is not set"));
}

// Reads a sample directory from disk. The faults are collected as text first so that a failure
// prints them all.
TEST(GameplayContentChecks, TheLevelCycleSampleIsClean) {
  engine::AssetDatabase db(std::filesystem::path(THUDDER_TEST_DATA) / "level-cycle");
  auto result = engine::Validate(db);
  std::vector<std::string> faults;
  for (auto& f : result.faults) faults.push_back(f.ToString());
  EXPECT_TRUE(faults.empty()) << ::testing::PrintToString(faults);
}

}  // namespace
