// Plays the UI sample content headless: initial state, the generic popup over it, and back.
#include <gtest/gtest.h>

#include "engine/Engine.h"
#include "engine/core/DevCommands.h"
#include "engine/data/AssetDatabase.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/Text.h"
#include "engine/ui/TweenAnimation.h"
#include "game/Systems/UI/Message.h"
#include "game/Systems/UI/UIBehaviour.h"
#include "game/Systems/UI/UIBehaviour_Generic.h"
#include "game/Systems/UI/UIState.h"
#include "game/Systems/UI/UISystem.h"

using namespace engine;
using namespace Orvane::Systems::UI;

namespace {

class UiSample : public ::testing::Test {
 protected:
  void SetUp() override {
    Canvas::SetScreenSize({1080, 1920});
    ASSERT_TRUE(db.Load(rt)) << (db.errors().empty() ? "" : db.errors()[0].message);
    rt.Frame(0.02);  // panels set up at start
    sys = rt.FindAsset<UISystem>("UISystem");
    ASSERT_NE(sys, nullptr);
    sys->Initialize();
  }
  UIBehaviour* Panel(const std::string& name) {
    Transform* t = rt.activeScene().rootObjects()[1]->transform()->Find(name);
    return t ? t->GetComponent<UIBehaviour>() : nullptr;
  }
  Vector3 ContentAt(const std::string& name) { return Panel(name)->content()->transform()->localPosition(); }
  void Run(double seconds) {
    for (double t = 0; t < seconds - 1e-9; t += 0.02) rt.Frame(0.02);
  }

  Runtime rt;
  AssetDatabase db{std::filesystem::path(THUDDER_TEST_DATA) / "ui-sample"};
  UISystem* sys = nullptr;
};

TEST_F(UiSample, InitialThenPopupThenBack) {
  EXPECT_EQ(ContentAt("LeftPanel"), Vector3(-2048, 0, 0));
  EXPECT_EQ(ContentAt("BottomPanel"), Vector3(0, -801, 0));

  rt.FindAsset<UIState>("Initial")->Activate();
  Run(0.16);  // about half of the 0.3 s transitions
  EXPECT_NEAR(ContentAt("LeftPanel").x, -2048 * (1 - 0.16f / 0.3f), 30);
  EXPECT_NEAR(ContentAt("BottomPanel").y, -801 * (1 - 0.16f / 0.3f), 15);
  EXPECT_EQ(ContentAt("FadePanel"), Vector3(0, 0, 0));  // in place at once
  Run(0.2);
  for (const char* open : {"LeftPanel", "BottomPanel", "DissolvePanel", "FadePanel"}) {
    EXPECT_EQ(ContentAt(open), Vector3(0, 0, 0)) << open;
    EXPECT_FLOAT_EQ(Panel(open)->GetComponent<CanvasGroup>()->alpha(), 1) << open;
  }
  // The popped-in badge has grown in and started its authored pulse.
  auto* pulse = Panel("LeftPanel")->content()->transform()->Find("Badge")->GetComponent<TweenAnimation>();
  ASSERT_NE(pulse, nullptr);
  EXPECT_EQ(pulse->plays(), 1);
  EXPECT_TRUE(pulse->IsPlaying());
  EXPECT_EQ(ContentAt("RightPanel"), Vector3(2048, 0, 0));
  EXPECT_EQ(ContentAt("TopPanel"), Vector3(0, 601, 0));

  // The popup opens over Initial through its developer entry; the Initial panels stay open.
  ASSERT_TRUE(DevCommands::Run("TEST Short"));
  auto* popup = static_cast<UIBehaviour_Generic*>(Panel("Popup"));
  EXPECT_EQ(sys->CurrentState->name(), "Popup");
  EXPECT_EQ(popup->_title->text(), "Title srt");
  ASSERT_EQ(popup->buttons().size(), 1u);
  EXPECT_EQ(popup->buttons()[0]->GetComponentInChildren<Text>()->text(), "Close");
  Run(0.3);
  EXPECT_TRUE(popup->isOpen());
  EXPECT_EQ(popup->content()->transform()->localScale(), Vector3::one());
  EXPECT_TRUE(Panel("LeftPanel")->isOpen());

  // Its Close button (pressed through the pointer like a finger) brings Initial back.
  EventSystem::Get().TapButton(*popup->buttons()[0]);
  rt.Frame(0.02);
  EXPECT_EQ(sys->CurrentState->name(), "Initial");
  EXPECT_FALSE(popup->isOpen());
  Run(0.3);
  EXPECT_EQ(popup->content()->transform()->localPosition(), Vector3(-2048, 0, 0));
  EXPECT_FLOAT_EQ(popup->content()->transform()->localScale().x, 0);
  EXPECT_TRUE(popup->buttons().empty());
  EXPECT_EQ(ContentAt("LeftPanel"), Vector3(0, 0, 0));

  // A toast from the sample's message object rises and goes.
  auto* message = Orvane::UI::Message::Message::Instance();
  ASSERT_NE(message, nullptr);
  message->ShowMessage("Nice!", 0.5f);
  EXPECT_EQ(message->transform()->childCount(), 1);
  Run(0.6);
  EXPECT_EQ(message->transform()->childCount(), 0);
}

}  // namespace
