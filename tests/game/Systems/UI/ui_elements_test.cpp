/*
 * Activates UI components against shared variables and events and checks when each one picks up a
 * value. The text displays differ in their refresh moments, the slider glides towards its variable
 * over several frames, and the two event buttons differ in whether disabling stops them. Tests
 * change a variable or press a button, advance frames where the effect needs time, and then read
 * the widget. Number patterns are tested on their own, without a Runtime.
 */
#include <gtest/gtest.h>

#include "engine/Engine.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Slider.h"
#include "engine/ui/Text.h"
#include "engine/ui/WorldText.h"
#include "game/Systems/Core/Events/SimpleEvent.h"
#include "game/Systems/Core/ReactiveVariables/FloatVariable.h"
#include "game/Systems/Core/ReactiveVariables/IntVariable.h"
#include "game/Systems/UI/EventButton.h"
#include "game/Systems/UI/FloatVariableSlider.h"
#include "game/Systems/UI/FloatVariableText.h"
#include "game/Systems/UI/IntVariableText.h"
#include "game/Systems/UI/RadialImage.h"
#include "game/Systems/UI/Text_FloatVariableDisplay.h"
#include "game/Systems/UI/UIText_FloatVariableDisplay.h"
#include "game/Systems/UI/UIText_IntVariableDisplay.h"
#include "game/Systems/Utility/NumberFormat.h"

using namespace engine;
using Orvane::Systems::Core::Events::SimpleEvent;
using Orvane::Systems::Core::ReactiveVariables::FloatVariable;
using Orvane::Systems::Core::ReactiveVariables::IntVariable;
using Orvane::Systems::Utility::NumberFormat;

namespace {

class UiElementsTest : public ::testing::Test {
 protected:
  Runtime rt;
  // Both assets are created through rt, which therefore has to be declared before them.
  FloatVariable* f = rt.AddAsset(std::make_unique<FloatVariable>());
  IntVariable* i = rt.AddAsset(std::make_unique<IntVariable>());

  // An inactive object with a text and the display, so fields can be set before activation.
  template <class T, class Widget = Text>
  std::pair<GameObject*, T*> Make() {
    GameObject* g = GameObject::Create("display", nullptr, std::make_unique<RectTransform>());
    // Deactivated before the widget and the display are added; the caller assigns the fields and
    // then activates, so the component finds them set.
    g->SetActive(false);
    g->AddComponent<Widget>();
    return {g, g->AddComponent<T>()};
  }
};

TEST_F(UiElementsTest, RefreshMomentsOfTheDisplays) {
  f->SetValue(1.5f);
  i->SetValue(7);
  auto [fg, fd] = Make<UIText_FloatVariableDisplay>();
  fd->_variable = f;
  auto [ig, id] = Make<UIText_IntVariableDisplay>();
  id->_variable = i;
  id->_context = "Lv {0}";
  auto [wg, wd] = Make<Text_FloatVariableDisplay, WorldText>();
  wd->_variable = f;
  auto [tg, td] = Make<FloatVariableText>();
  td->_variable = f;
  td->_prefix = "x";
  // Works only for objects carrying a Text; the world text is read through its own type.
  auto text = [](GameObject* g) { return g->GetComponent<Text>()->text(); };

  for (GameObject* g : {fg, ig, wg, tg}) g->SetActive(true);
  EXPECT_EQ(text(fg), "");      // float display: not before its start
  EXPECT_EQ(text(ig), "Lv 7");  // int display: at activation
  EXPECT_EQ(text(tg), "x1");    // at creation
  // The first frame runs the start of the float display, which then shows the current value.
  rt.Frame(0.016);
  EXPECT_EQ(text(fg), "1.5");
  EXPECT_EQ(wg->GetComponent<WorldText>()->text(), "");  // world text waits for a change

  f->SetValue(3.99f);
  EXPECT_EQ(text(tg), "x3");
  EXPECT_EQ(wg->GetComponent<WorldText>()->text(), "3.99");

  // Re-activated after a missed change: the float display keeps its old text, the int one
  // refreshes.
  fg->SetActive(false);
  ig->SetActive(false);
  f->SetValue(-2.9f);
  i->SetValue(-4);
  fg->SetActive(true);
  ig->SetActive(true);
  EXPECT_EQ(text(fg), "3.99");
  EXPECT_EQ(text(ig), "Lv -4");
  // This display stayed active and followed the change. Its fraction is cut off towards zero, so
  // -2.9 shows as -2 where rounding down would give -3.
  EXPECT_EQ(text(tg), "x-2");
}

TEST(NumberFormatTest, PatternsAndFormats) {
  struct Case {
    const char* pattern;
    double value;
    const char* expected;
  };
  // 2.25 has an exact binary value, so 2.3 shows that this half rounds away from zero and not to
  // even. Percent multiplies by 100, doubled braces stand for literal ones, and the last pattern,
  // with an index past the only argument and an unclosed brace, comes back unchanged.
  const Case cases[] = {{"{0}", 1.5, "1.5"},
                        {"{0}", 3, "3"},
                        {"Score: {0} pts", 12, "Score: 12 pts"},
                        {"{0:F1}", 2.25, "2.3"},
                        {"{0:N0}", 1234567, "1,234,567"},
                        {"{0:0.00}", 3.14159, "3.14"},
                        {"{0:#,##0}", 9876, "9,876"},
                        {"{0:D3}", 7, "007"},
                        {"{{{0}}}", 5, "{5}"},
                        {"{0:0.#}", 2.0, "2"},
                        {"{0:P0}", 0.5, "50 %"},
                        {"{1} {0", 4, "{1} {0"}};
  for (const Case& c : cases) EXPECT_EQ(NumberFormat::Composite(c.pattern, c.value), c.expected) << c.pattern;
}

TEST_F(UiElementsTest, SliderGlideRestartsFromWhereItStood) {
  auto [g, s] = Make<FloatVariableSlider, Slider>();
  Slider* slider = g->GetComponent<Slider>();
  slider->setMaxValue(100);
  s->_variable = f;
  g->SetActive(true);
  f->SetValue(100);
  // Each glide lasts 0.5 s and eases out-quad: the share covered after t seconds.
  const auto covered = [](float t) {
    // After 0.15 s, u = 0.3 and the share is 1 - 0.7 * 0.7 = 0.51, so a glide from 0 to 100 stands
    // at 51.
    float u = t / 0.5f;
    return 1 - (1 - u) * (1 - u);
  };
  for (int k = 0; k < 15; ++k) rt.Frame(0.01);  // 0.15 s of the first glide
  float mid = slider->value();
  EXPECT_NEAR(mid, 100 * covered(0.15f), 0.01f);
  f->SetValue(0);
  rt.Frame(0.01);
  // From where it stood, not from the first glide's end.
  EXPECT_NEAR(slider->value(), mid * (1 - covered(0.01f)), 0.01f);
  for (int k = 0; k < 30; ++k) rt.Frame(0.01);
  // 31 frames after the change u = 0.62, leaving 0.38 * 0.38 = 0.1444 of the way: about 51 *
  // 0.1444 = 7.36.
  EXPECT_NEAR(slider->value(), mid * (1 - covered(0.31f)), 0.01f);  // a full 0.5 s from the second change
  for (int k = 0; k < 25; ++k) rt.Frame(0.01);
  // 0.56 s have passed, more than the glide's length, so it rests on the target.
  EXPECT_FLOAT_EQ(slider->value(), 0);
}

TEST_F(UiElementsTest, EventButtonsListenWhileActiveOrForEver) {
  SimpleEvent* ev = rt.AddAsset(std::make_unique<SimpleEvent>());
  int raised = 0;
  ev->Subscribe(Delegate<>::Function([&] { ++raised; }));

  GameObject* a = GameObject::Create("a");
  Button* ba = a->AddComponent<Button>();
  auto* eb = a->AddComponent<EventButton>();
  eb->_event = ev;
  GameObject* b = GameObject::Create("b");
  Button* bb = b->AddComponent<Button>();
  auto* ueb = b->AddComponent<UIEventButton>();
  ueb->_event = ev;

  ba->Press();
  bb->Press();
  EXPECT_EQ(raised, 2);
  // Disabling detaches the first button's listener but not the second's, so of the next two
  // presses one gets through: 2 + 1 = 3.
  eb->setEnabled(false);
  ueb->setEnabled(false);
  ba->Press();
  bb->Press();
  EXPECT_EQ(raised, 3);  // only the never-removed listener
}

TEST_F(UiElementsTest, RadialImageTakesItsSizeAtActivation) {
  Canvas::SetScreenSize({1080, 1920});
  GameObject* g = GameObject::Create("radial", nullptr, std::make_unique<RectTransform>());
  static_cast<RectTransform*>(g->transform())->setSizeDelta({200, 50});
  auto* img = g->AddComponent<RadialImage>();
  EXPECT_EQ(img->GetMaterialFloat("_Width"), 200);
  EXPECT_EQ(img->GetMaterialFloat("_Height"), 50);
  static_cast<RectTransform*>(g->transform())->setSizeDelta({300, 60});
  EXPECT_EQ(img->GetMaterialFloat("_Width"), 200);
  // Switching the object off and on makes the image read its size again; the resize alone did not.
  g->SetActive(false);
  g->SetActive(true);
  EXPECT_EQ(img->GetMaterialFloat("_Width"), 300);
}

}  // namespace
