#include <gtest/gtest.h>

#include "engine/Engine.h"
#include "engine/core/DeviceSettings.h"
#include "engine/data/FieldJson.h"
#include "engine/ui/AspectLayout.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/SafeArea.h"
#include "engine/ui/Text.h"
#include "engine/ui/TweenAnimation.h"

using namespace engine;

namespace {

GameObject* MakeRect(const char* name, Transform* parent) {
  return GameObject::Create(name, parent, std::make_unique<RectTransform>());
}
RectTransform* R(GameObject* g) { return static_cast<RectTransform*>(g->transform()); }

void ExpectNear(Vector2 a, Vector2 b) {
  EXPECT_NEAR(a.x, b.x, 1e-3f);
  EXPECT_NEAR(a.y, b.y, 1e-3f);
}

class CanvasTest : public ::testing::Test {
 protected:
  void SetUp() override {
    Canvas::SetScreenSize({1080, 1920});
    canvasObject = MakeRect("Canvas", nullptr);
    canvas = canvasObject->AddComponent<Canvas>();
  }
  Runtime rt;
  GameObject* canvasObject;
  Canvas* canvas;
};

TEST_F(CanvasTest, FitOrientedScalingTheSafeAreaAndTheLandscapePlacementFollowTheScreen) {
  canvas->setScaleMode(Canvas::ScaleMode::FitOriented);
  GameObject* safe = MakeRect("Safe", canvasObject->transform());
  safe->AddComponent<SafeArea>();
  GameObject* button = MakeRect("Button", safe->transform());
  R(button)->setAnchorMin({0.5f, 0});
  R(button)->setAnchorMax({0.5f, 0});
  R(button)->setSizeDelta({600, 180});
  R(button)->setAnchoredPosition({0, 280});
  AspectLayout::Placement side;
  side.anchorMin = side.anchorMax = {1, 0};
  side.anchoredPosition = {-400, 160};
  side.sizeDelta = {600, 180};
  side.scale = 0.5f;
  button->AddComponent<AspectLayout>()->setLandscape(side);

  // The 1080 x 1920 frame, turned with the screen, fits inside it.
  struct Case {
    Vector2 screen;
    float scale;
    Vector2 canvasSize;
  } cases[] = {{{540, 960}, 0.5f, {1080, 1920}},
               {{390, 844}, 390.0f / 1080, {1080, 844 * 1080.0f / 390}},
               {{800, 800}, 800.0f / 1920, {1920, 1920}},
               {{960, 540}, 0.5f, {1920, 1080}},
               {{2560, 1080}, 1, {2560, 1080}}};
  for (const Case& c : cases) {
    Canvas::SetScreenSize(c.screen);
    EXPECT_NEAR(canvas->scaleFactor(), c.scale, 1e-4f) << c.screen.x << "x" << c.screen.y;
    ExpectNear(R(canvasObject)->rect().size(), c.canvasSize);
  }

  // A phone with a notch (top 141 px) and a home bar (bottom 102 px): the safe rectangle, in
  // screen pixels, leaves them out, and the button keeps to the bottom edge of what is left.
  Canvas::SetScreenSize({1170, 2532});
  Canvas::SetSafeInsets({0, 102, 0, 141});
  Vector3 corners[4];
  R(safe)->GetWorldCorners(corners);
  ExpectNear({corners[0].x, corners[0].y}, {0, 102});
  ExpectNear({corners[2].x, corners[2].y}, {1170, 2532 - 141});
  float s = canvas->scaleFactor();
  R(button)->GetWorldCorners(corners);
  ExpectNear({corners[0].y, corners[1].y}, {102 + (280 - 90) * s, 102 + (280 + 90) * s});
  EXPECT_EQ(R(button)->localScale().x, 1);

  // Landscape: the other placement, and back to the stored one in portrait.
  Canvas::SetSafeInsets({});
  Canvas::SetScreenSize({1920, 1080});
  R(button)->GetWorldCorners(corners);
  ExpectNear({(corners[0].x + corners[2].x) / 2, (corners[0].y + corners[2].y) / 2}, {1920 - 400, 160});
  EXPECT_EQ(R(button)->localScale().x, 0.5f);
  Canvas::SetScreenSize({1080, 1920});
  ExpectNear(R(button)->anchoredPosition(), {0, 280});
  EXPECT_EQ(R(button)->localScale().x, 1);
}

TEST_F(CanvasTest, RectangleMathAgainstHandComputedCases) {
  // A panel stretched over the canvas with 100-unit margins, and a child anchored top-right.
  GameObject* panel = MakeRect("Panel", canvasObject->transform());
  R(panel)->setAnchorMin({0, 0});
  R(panel)->setAnchorMax({1, 1});
  R(panel)->setOffsetMin({100, 100});
  R(panel)->setOffsetMax({-100, -100});
  EXPECT_EQ(R(panel)->rect(), (Rect{-440, -860, 880, 1720}));
  ExpectNear(R(panel)->sizeDelta(), {-200, -200});
  ExpectNear(R(panel)->anchoredPosition(), {0, 0});

  GameObject* badge = MakeRect("Badge", panel->transform());
  R(badge)->setAnchorMin({1, 1});
  R(badge)->setAnchorMax({1, 1});
  R(badge)->setPivot({1, 1});
  R(badge)->setSizeDelta({50, 40});
  R(badge)->setAnchoredPosition({-10, -20});
  Vector3 corners[4];
  R(badge)->GetWorldCorners(corners);
  // Panel spans x 100..980, y 100..1820 in screen pixels; the badge hangs from its top-right.
  ExpectNear({corners[2].x, corners[2].y}, {970, 1800});
  ExpectNear({corners[0].x, corners[0].y}, {920, 1760});
  ExpectNear(R(badge)->offsetMin(), {-60, -60});

  // Resizing the screen keeps the anchored child at its anchor.
  Canvas::SetScreenSize({1080, 960});
  EXPECT_NEAR(canvas->scaleFactor(), std::sqrt(0.5f), 1e-4f);
  R(badge)->GetWorldCorners(corners);
  float s = canvas->scaleFactor();
  Vector2 canvasSize = R(canvasObject)->rect().size();
  ExpectNear(canvasSize, {1080 / s, 960 / s});
  ExpectNear({corners[2].x, corners[2].y}, {1080 - (100 + 10) * s, 960 - (100 + 20) * s});
  ExpectNear(R(badge)->anchoredPosition(), {-10, -20});
}

TEST_F(CanvasTest, HitTestingPicksTopMostCatchingElement) {
  struct Pressable : Behaviour, IPointerDownHandler {
    int presses = 0;
    void OnPointerDown(PointerEventData&) override { ++presses; }
  };
  auto full = [&](const char* name, Transform* parent) {
    GameObject* g = MakeRect(name, parent);
    R(g)->setAnchorMin({0, 0});
    R(g)->setAnchorMax({1, 1});
    R(g)->setSizeDelta({0, 0});
    g->AddComponent<Image>();
    return g;
  };
  GameObject* back = full("Back", canvasObject->transform());
  auto* backHandler = back->AddComponent<Pressable>();
  GameObject* front = full("Front", canvasObject->transform());
  auto* frontHandler = front->AddComponent<Pressable>();
  GameObject* child = MakeRect("Deco", front->transform());  // no handler: its parent takes it
  child->AddComponent<Image>();

  EventSystem& es = EventSystem::Get();
  EXPECT_EQ(es.Raycast({540, 960})->gameObject(), child);
  es.Tap({540, 960});
  rt.Frame(0.016);
  EXPECT_EQ(frontHandler->presses, 1);
  EXPECT_EQ(backHandler->presses, 0);

  // A group that blocks nothing lets the press through to what lies below.
  front->AddComponent<CanvasGroup>()->setBlocksRaycasts(false);
  es.Tap({540, 960});
  rt.Frame(0.016);
  EXPECT_EQ(backHandler->presses, 1);

  // Outside every rectangle nothing is hit; an image that catches nothing is skipped.
  EXPECT_EQ(es.Raycast({-5, 10}), nullptr);
  back->GetComponent<Image>()->setRaycastTarget(false);
  EXPECT_EQ(es.Raycast({540, 960}), nullptr);
}

TEST_F(CanvasTest, CanvasesHitInSortingOrderAndNestedOnesWithTheirParent) {
  auto full = [&](const char* name, Transform* parent) {
    GameObject* g = MakeRect(name, parent);
    R(g)->setAnchorMin({0, 0});
    R(g)->setAnchorMax({1, 1});
    R(g)->setSizeDelta({0, 0});
    g->AddComponent<Image>();
    return g;
  };
  // The fixture's canvas holds a nested canvas whose image lies under a later sibling.
  GameObject* nested = MakeRect("Nested", canvasObject->transform());
  R(nested)->setAnchorMin({0, 0});
  R(nested)->setAnchorMax({1, 1});
  R(nested)->setSizeDelta({0, 0});
  nested->AddComponent<Canvas>()->setSortingOrder(100);  // no effect inside another canvas
  GameObject* inNested = full("InNested", nested->transform());
  GameObject* over = full("Over", canvasObject->transform());
  EventSystem& es = EventSystem::Get();
  EXPECT_EQ(es.Raycast({540, 960})->gameObject(), over);
  over->SetActive(false);
  EXPECT_EQ(es.Raycast({540, 960})->gameObject(), inNested);
  over->SetActive(true);

  // A second root canvas made later: on top at an equal order, below at a lower one.
  GameObject* second = MakeRect("Second", nullptr);
  Canvas* secondCanvas = second->AddComponent<Canvas>();
  GameObject* top = full("Top", second->transform());
  EXPECT_EQ(es.Raycast({540, 960})->gameObject(), top);
  secondCanvas->setSortingOrder(-1);
  EXPECT_EQ(es.Raycast({540, 960})->gameObject(), over);
  canvas->setEnabled(false);  // a disabled canvas takes no hits, nor do canvases inside it
  EXPECT_EQ(es.Raycast({540, 960})->gameObject(), top);
}

TEST_F(CanvasTest, ClickNeedsPressAndReleaseOnTheSameButton) {
  GameObject* a = MakeRect("A", canvasObject->transform());
  R(a)->setAnchoredPosition({-200, 0});
  a->AddComponent<Image>();
  Button* button = a->AddComponent<Button>();
  int clicks = 0;
  button->onClick.Add(Delegate<>::Function([&] { ++clicks; }));

  EventSystem& es = EventSystem::Get();
  es.TapButton(*button);
  rt.Frame(0.016);
  EXPECT_EQ(clicks, 1);

  Vector2 on = EventSystem::ScreenPointOf(*a, {0, 0});
  es.Press(on);
  es.Release({1000, 1900});  // released elsewhere: no click
  rt.Frame(0.016);
  EXPECT_EQ(clicks, 1);

  button->setInteractable(false);
  es.TapButton(*button);
  rt.Frame(0.016);
  EXPECT_EQ(clicks, 1);

  // With multi-touch off a second finger is ignored while the first is down.
  DeviceSettings::SetMultiTouchEnabled(false);
  button->setInteractable(true);
  es.Press(on, 0);
  es.Press(on, 1);
  es.Release(on, 1);
  es.Release(on, 0);
  rt.Frame(0.016);
  EXPECT_EQ(clicks, 2);
  DeviceSettings::SetMultiTouchEnabled(true);
}

TEST_F(CanvasTest, DragSequence) {
  struct Dragged : Behaviour, IBeginDragHandler, IDragHandler, IEndDragHandler, IPointerClickHandler {
    std::vector<std::string> seen;
    void OnBeginDrag(PointerEventData&) override { seen.emplace_back("begin"); }
    void OnDrag(PointerEventData& e) override { seen.push_back("drag " + std::to_string(int(e.delta.x))); }
    void OnEndDrag(PointerEventData&) override { seen.emplace_back("end"); }
    void OnPointerClick(PointerEventData&) override { seen.emplace_back("click"); }
  };
  GameObject* area = MakeRect("Area", canvasObject->transform());
  area->AddComponent<Image>();
  auto* d = area->AddComponent<Dragged>();
  EventSystem& es = EventSystem::Get();
  es.Press({540, 960});
  es.Move({545, 960});  // under the threshold
  es.Move({560, 960});
  es.Release({560, 960});
  rt.Frame(0.016);
  EXPECT_EQ(d->seen, (std::vector<std::string>{"begin", "drag 15", "click", "end"}));
}

TEST(TextLayoutTest, LinesStartAtCodeUnitIndexes) {
  Runtime rt;
  Canvas::SetScreenSize({1080, 1920});
  GameObject* g = GameObject::Create("T", nullptr, std::make_unique<RectTransform>());
  Text* text = g->AddComponent<Text>();
  text->setFontSize(20);
  R(g)->setSizeDelta({10000, 100});

  text->setText("one\ntwo\n\nthree");
  std::vector<int> starts;
  for (auto& l : text->lines()) starts.push_back(l.startCharIdx);
  EXPECT_EQ(starts, (std::vector<int>{0, 4, 8, 9}));

  // Wrapping breaks after the last space that fits; markup takes no room but counts; a
  // character beyond the basic plane counts two units.
  text->setText(
      "<color=#FF0000>aaaa</color> bbbb \xF0\x9F\x98\x80"
      "cc");
  float width = 0;
  for (auto& l : text->lines()) width = std::max(width, l.width);
  R(g)->setSizeDelta({width * 0.45f, 100});
  starts.clear();
  for (auto& l : text->lines()) starts.push_back(l.startCharIdx);
  EXPECT_EQ(starts, (std::vector<int>{0, 28, 33}));
  R(g)->setSizeDelta({1, 100});  // narrower than one word: words break inside
  EXPECT_GT(text->lines().size(), 4u);
}

}  // namespace

namespace {

TEST_F(CanvasTest, TweenAnimationPlaysFromDataAndRestartsFromItsBeginning) {
  // Authored in data: a relative move up 100 units over 1 s, linear, after a 0.2 s delay.
  GameObject* g = MakeRect("Badge", canvasObject->transform());
  g->SetActive(false);
  auto* anim = g->AddComponent<TweenAnimation>();
  engine::Result<void> read =
      OverwriteFromJson(*anim, R"({"animationType": "LocalMove", "endValue": {"x": 0, "y": 100, "z": 0},
      "duration": 1, "delay": 0.2, "ease": "Linear", "relative": true})");
  ASSERT_TRUE(read) << read.error();
  R(g)->setAnchoredPosition({10, 0});
  g->SetActive(true);
  for (int i = 0; i < 8; ++i) rt.Frame(0.1);  // started at the first frame: 0.5 s into the move
  EXPECT_NEAR(R(g)->anchoredPosition().y, 50, 0.5f);
  EXPECT_TRUE(anim->IsPlaying());

  // Restart: back at the first value at once, the delay waited again, the same end.
  anim->Restart();
  EXPECT_NEAR(R(g)->anchoredPosition().y, 0, 1e-4f);
  EXPECT_EQ(anim->plays(), 2);
  for (int i = 0; i < 2; ++i) rt.Frame(0.1);
  EXPECT_NEAR(R(g)->anchoredPosition().y, 0, 0.5f);
  for (int i = 0; i < 11; ++i) rt.Frame(0.1);
  EXPECT_NEAR(R(g)->anchoredPosition().y, 100, 1e-3f);
  EXPECT_NEAR(R(g)->anchoredPosition().x, 10, 1e-3f);
  EXPECT_FALSE(anim->IsPlaying());
}

TEST_F(CanvasTest, TweenAnimationKinds) {
  struct Case {
    const char* json;
    float expected;  // the animated number at the end
  };
  const Case cases[] = {
      {R"({"animationType": "Scale", "endValue": {"x": 2, "y": 2, "z": 2}, "duration": 0.2})", 2},
      {R"({"animationType": "Fade", "endValue": {"x": 0.25, "y": 0, "z": 0}, "duration": 0.2})", 0.25f},
      {R"({"animationType": "LocalRotate", "endValue": {"x": 0, "y": 0, "z": 90}, "duration": 0.2})", 90},
      {R"({"animationType": "AnchorPos", "endValue": {"x": 30, "y": 0, "z": 0}, "duration": 0.2, "autoPlay": false})",
       0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.json);
    GameObject* g = MakeRect("animated", canvasObject->transform());
    g->SetActive(false);
    auto* img = g->AddComponent<Image>();
    auto* anim = g->AddComponent<TweenAnimation>();
    engine::Result<void> read = OverwriteFromJson(*anim, c.json);
    ASSERT_TRUE(read) << read.error();
    g->SetActive(true);
    for (int i = 0; i < 5; ++i) rt.Frame(0.1);
    float value = 0;
    switch (anim->animationType) {
      case TweenAnimationType::Scale:
        value = g->transform()->localScale().y;
        break;
      case TweenAnimationType::Fade:
        value = img->color().a;
        break;
      case TweenAnimationType::LocalRotate:
        value = g->transform()->localEulerAngles().z;
        break;
      default:
        value = R(g)->anchoredPosition().x;
        break;  // not played without autoPlay
    }
    EXPECT_NEAR(value, c.expected, 1e-3f);
    EXPECT_EQ(anim->plays(), c.expected == 0 ? 0 : 1);
  }
}

}  // namespace
