// The game's screens at every size a player may hold: each UI state is brought up on the real
// content, then checked from the laid-out rectangles (everything inside the safe area, no two
// elements overlapping, every button a finger can hit) and, rendered, from the pixels (every
// text reads against what lies behind it on every level's ground).
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

#include "engine/camera/Camera.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Font.h"
#include "engine/ui/Image.h"
#include "engine/ui/KeyFocus.h"
#include "engine/ui/Text.h"
#include "game/Scripts/Gameplay/LevelsManager.h"
#include "game/Systems/Core/EventBus/EventManager.h"
#include "game/Systems/Core/EventBus/GameEvents.h"
#include "game/Systems/Core/Events/PopupEvent.h"
#include "game/Systems/Core/Events/SimpleEvent.h"
#include "game/Systems/Core/ReactiveVariables/FloatVariable.h"
#include "game/Systems/Core/ReactiveVariables/IntVariable.h"
#include "game/Systems/UI/UIBehaviour.h"
#include "game/Systems/UI/UIState.h"
#include "game/Systems/UI/UISystem.h"
#include "tests/frontend/ContentFixture.h"

namespace frontend_test {
namespace {

using namespace engine;
using Orvane::Systems::Core::PopupEvent;
using Orvane::Systems::Core::Events::SimpleEvent;
using Orvane::Systems::Core::ReactiveVariables::FloatVariable;
using Orvane::Systems::Core::ReactiveVariables::IntVariable;
using Orvane::Thudder::Scripts::Events::EventManager;

// A screen: its size in CSS pixels, the device's pixel ratio and the safe area's insets (CSS
// pixels: left, bottom, right, top) of a phone with a notch and a home bar.
struct ScreenSize {
  const char* name;
  float width, height, ratio;
  Canvas::Insets insets;
};

const ScreenSize kSizes[] = {
    {"Portrait540x960", 540, 960, 1, {}},    {"Phone390x844At3", 390, 844, 3, {0, 34, 0, 47}},
    {"Phone320x568", 320, 568, 1, {}},       {"TallPhone360x840", 360, 840, 2, {0, 24, 0, 32}},
    {"Tablet768x1024", 768, 1024, 2, {}},    {"Square800x800", 800, 800, 1, {}},
    {"Landscape960x540", 960, 540, 1, {}},   {"PhoneLandscape844x390At3", 844, 390, 3, {47, 21, 47, 0}},
    {"Desktop1920x1080", 1920, 1080, 1, {}}, {"Wide2560x1080", 2560, 1080, 1, {}},
};

constexpr float kMinTouch = 44;    // CSS pixels on a button's short side
constexpr float kEdgeMargin = 16;  // CSS pixels between a button or card and the safe area's edge

struct Box {
  std::string name;
  const GameObject* object;
  float x0, y0, x1, y1;
  bool Overlaps(const Box& o, float slack) const {
    return std::min(x1, o.x1) - std::max(x0, o.x0) > slack && std::min(y1, o.y1) - std::max(y0, o.y0) > slack;
  }
};

Box BoxOf(const std::string& name, const GameObject* g, const Transform& t, engine::Rect local) {
  Vector3 a = t.TransformPoint({local.x, local.y, 0});
  Vector3 b = t.TransformPoint({local.x + local.width, local.y + local.height, 0});
  return {name, g, std::min(a.x, b.x), std::min(a.y, b.y), std::max(a.x, b.x), std::max(a.y, b.y)};
}

// Where a text's glyphs lie: its laid-out lines placed by its alignment in its rectangle.
engine::Rect GlyphRect(const Text& t, engine::Rect r) {
  std::vector<TextLine> lines = t.lines();
  float width = 0;
  for (const TextLine& l : lines) width = std::max(width, l.width);
  float height = Font::Default().LineHeight(t.fontSize()) * static_cast<float>(lines.size());
  int row = static_cast<int>(t.alignment()) / 3, column = static_cast<int>(t.alignment()) % 3;
  float x = column == 0 ? r.x : column == 1 ? r.x + (r.width - width) / 2 : r.x + r.width - width;
  float y = row == 0 ? r.y + r.height - height : row == 1 ? r.y + (r.height - height) / 2 : r.y;
  return {x, y, width, height};
}

bool Under(const GameObject* g, const GameObject* ancestor) {
  for (; g; g = g->parentObject())
    if (g == ancestor) return true;
  return false;
}

class Layout : public ContentFixture {
 protected:
  void SetUp() override {
    ContentFixture::SetUp();
    if (IsSkipped()) return;
    ui = rt.FindAsset<Orvane::Systems::UI::UISystem>("UISystem");
    ASSERT_NE(ui, nullptr);
  }
  void TearDown() override {
    Canvas::SetSafeInsets({});
    ContentFixture::TearDown();
  }

  // What is drawn on the canvases now, as screen boxes: images and the glyphs of texts that
  // show (their group's alpha above nothing), screen-wide backdrops left out, and the place
  // of the hit videos while it shows. With a pop-up open only the pop-up's own elements.
  std::vector<Box> Drawn() {
    std::vector<Box> out;
    const GameObject* only = nullptr;
    if (ui->CurrentState && ui->CurrentState->isPopUp) only = Find("Popup");
    Vector2 screen = Canvas::screenSize();
    for (auto& scene : rt.scenes())
      for (GameObject* root : scene->rootObjects())
        for (Graphic* g : root->GetComponentsInChildren<Graphic>()) {
          if (!g->isActiveAndEnabled() || (only && !Under(g->gameObject(), only))) continue;
          if (g->color().a * CanvasGroup::EffectiveAlpha(g->gameObject()) < 0.05f) continue;
          RectTransform* rt_ = g->rectTransform();
          if (!rt_) continue;
          if (auto* t = dynamic_cast<Text*>(g)) {
            if (t->text().empty()) continue;
            out.push_back(BoxOf(g->gameObject()->name(), g->gameObject(), *rt_, GlyphRect(*t, rt_->rect())));
          } else {
            Box b = BoxOf(g->gameObject()->name(), g->gameObject(), *rt_, rt_->rect());
            if ((b.x1 - b.x0) * (b.y1 - b.y0) < 0.8f * screen.x * screen.y) out.push_back(b);
          }
        }
    if (GameObject* video = Find("HitVideo"); video && !only && CanvasGroup::EffectiveAlpha(video) > 0.05f) {
      auto* r = static_cast<RectTransform*>(video->transform());
      out.push_back(BoxOf("HitVideo", video, *r, r->rect()));
    }
    // A closed panel waits wholly off the screen: not drawn where anyone sees it.
    std::erase_if(out, [&](const Box& b) { return b.x1 <= 0 || b.y1 <= 0 || b.x0 >= screen.x || b.y0 >= screen.y; });
    return out;
  }

  // Runs frames until no panel moves or fades (slow motion after a hit stretches the game
  // time the transitions run on), at most ten seconds.
  void Settle() {
    for (int frame = 0; frame < 600; ++frame) {
      bool still = true;
      for (auto& scene : rt.scenes())
        for (GameObject* root : scene->rootObjects())
          for (UIBehaviour* panel : root->GetComponentsInChildren<UIBehaviour>()) {
            GameObject* content = panel->content();
            auto* group = panel->GetComponent<CanvasGroup>();
            if (!content || !group) continue;
            Vector3 at = content->transform()->localPosition();
            Vector3 rest = panel->isOpen() ? panel->activePoint() : panel->inactivePoint();
            float alpha = group->alpha();
            if ((at - rest).magnitude() > 0.5f || (alpha > 0.001f && alpha < 0.999f) ||
                (panel->isOpen() && !group->blocksRaycasts()))
              still = false;
          }
      if (still) return;
      Run(1);
    }
    ADD_FAILURE() << "the panels were still moving after ten seconds";
  }

  // The checks of one screen at one size.
  void Check(const ScreenSize& size, const char* state, bool expectButtons) {
    SCOPED_TRACE(state);
    Settle();
    engine::Rect safe = Canvas::safeArea();
    std::vector<Box> drawn = Drawn();
    ASSERT_FALSE(drawn.empty());
    for (const Box& b : drawn)
      EXPECT_TRUE(b.x0 >= safe.x - 1 && b.y0 >= safe.y - 1 && b.x1 <= safe.x + safe.width + 1 &&
                  b.y1 <= safe.y + safe.height + 1)
          << b.name << " at (" << b.x0 << ", " << b.y0 << ")-(" << b.x1 << ", " << b.y1 << ") leaves the safe area ("
          << safe.x << ", " << safe.y << ")-(" << safe.x + safe.width << ", " << safe.y + safe.height << ")";
    for (size_t i = 0; i < drawn.size(); ++i)
      for (size_t j = i + 1; j < drawn.size(); ++j) {
        const Box &a = drawn[i], &b = drawn[j];
        if (Under(a.object, b.object) || Under(b.object, a.object)) continue;
        EXPECT_FALSE(a.Overlaps(b, 1)) << a.name << " and " << b.name << " overlap";
      }
    int buttons = 0;
    float margin = kEdgeMargin * size.ratio;
    for (const Box& b : drawn) {
      auto* button = b.object->GetComponent<Button>();
      if (!button || !KeyFocus::Reachable(*b.object, KeyFocus::TapPointOf(*button))) continue;
      ++buttons;
      EXPECT_GE(std::min(b.x1 - b.x0, b.y1 - b.y0) / size.ratio, kMinTouch) << b.name << " is too small to tap";
      EXPECT_TRUE(b.x0 >= safe.x + margin && b.x1 <= safe.x + safe.width - margin && b.y0 >= safe.y + margin &&
                  b.y1 <= safe.y + safe.height - margin)
          << b.name << " is nearer than " << kEdgeMargin << " px to the edge";
    }
    if (expectButtons) {
      EXPECT_GT(buttons, 0) << "the screen offers a button to press";
    }
  }

  Orvane::Systems::UI::UISystem* ui = nullptr;
};

// Every state of the game, at every size of the table, one after another in one game: the
// layout follows each change of size.
TEST_P(Layout, EveryScreenStaysInsideTheSafeAreaWithoutOverlapsAndWithButtonsAFingerCanHit) {
  auto* progression = rt.FindAsset<FloatVariable>("PlayerProgression");
  auto* popup = rt.FindAsset<PopupEvent>("Popup_Event");
  auto* popupClose = rt.FindAsset<SimpleEvent>("PopupClose_Event");
  ASSERT_TRUE(progression && popup && popupClose);
  for (const ScreenSize& size : kSizes) {
    SCOPED_TRACE(size.name);
    Vector2 pixels{size.width * size.ratio, size.height * size.ratio};
    Camera::SetScreenSize(static_cast<int>(pixels.x), static_cast<int>(pixels.y));
    Canvas::SetScreenSize(pixels);
    const Canvas::Insets& css = size.insets;
    Canvas::SetSafeInsets(
        {css.left * size.ratio, css.bottom * size.ratio, css.right * size.ratio, css.top * size.ratio});

    rt.FindAsset<Orvane::Systems::UI::UIState>("Initial")->Activate();
    Run(30);
    Check(size, "initial", true);
    TapOn(*Find("StartButton"));
    Run(30);
    Check(size, "gameplay with the prompt", false);
    rt.Service<EventSystem>().Tap(pixels * 0.5f);
    Run(90);  // the kick, 0.6 s, and the flight under way
    Check(size, "gameplay in flight", false);
    for (float p : {0.5f, 1.0f}) {
      progression->SetValue(p);
      EventManager::Raise(LevelEnded_Event());
      Run(30);
      Check(size, p < 0.95f ? "finish, not cleared" : "finish, cleared", true);
    }
    progression->SetValue(0);  // the same level again
    EventManager::Raise(LevelDestroyed_Event());
    Run(30);
    Check(size, "upgrades", true);
    popup->Invoke("A popup", "Its description, long enough to take a line or two of the box.",
                  {GenericButton("Yes", nullptr), GenericButton("No", nullptr)});
    Run(30);
    Check(size, "popup", true);
    popupClose->Invoke();
    Run(30);

    auto lines = frontend::Frontend::PauseOverlayLines(pixels.x, pixels.y);
    engine::Rect safe = Canvas::safeArea();
    for (const auto& l : lines) {
      float w = static_cast<float>(std::string(l.text).size()) * static_cast<float>(l.fontSize) * 0.6f;
      EXPECT_LE(w, safe.width) << "the pause overlay's \"" << l.text << "\" fits across";
      EXPECT_GE(l.y, safe.y);
      EXPECT_LE(l.y + l.height, safe.y + safe.height);
    }
    EXPECT_LE(lines[1].y + lines[1].height, lines[0].y + 1) << "the pause overlay's lines do not overlap";
  }
}

INSTANTIATE_TEST_SUITE_P(Gl, Layout, ::testing::Values("core"));

// The relative luminance of a colour in the sRGB space, and the contrast of two of them.
float Luminance(Color c) {
  auto lin = [](float v) { return v <= 0.04045f ? v / 12.92f : std::pow((v + 0.055f) / 1.055f, 2.4f); };
  return 0.2126f * lin(c.r) + 0.7152f * lin(c.g) + 0.0722f * lin(c.b);
}
float Contrast(Color a, Color b) {
  float la = Luminance(a), lb = Luminance(b);
  return (std::max(la, lb) + 0.05f) / (std::min(la, lb) + 0.05f);
}

// Renders the screens with text over the 3D view on the ground of every level the content
// lists, and reads each text's contrast from the pixels: for every pixel of (nearly) the
// text's own colour inside its glyphs' box, the strongest contrast within 3 px around it (the outline, the
// plate, or the ground when neither is there); the text's contrast is the median of those.
class TextContrast : public Layout {
 protected:
  TextContrast() {
    windowWidth = 540;
    windowHeight = 960;
  }
  void CheckEveryLevel() {
    auto* manager = rt.FindAsset<LevelsManager>("LevelsManager");
    auto* level = rt.FindAsset<IntVariable>("CurrentLevel");
    auto* progression = rt.FindAsset<FloatVariable>("PlayerProgression");
    ASSERT_TRUE(manager && level && progression);
    ASSERT_FALSE(manager->levels().empty());
    for (int i = 0; i < static_cast<int>(manager->levels().size()); ++i) {
      SCOPED_TRACE("level " + std::to_string(i + 1));
      level->SetValue(i);
      progression->SetValue(0);  // the level at the index is spawned anew, not the next one
      EventManager::Raise(LevelDestroyed_Event());
      Settle();
      Measure("upgrades");
      TapOn(*Find("StartButton"));
      Settle();
      Measure("gameplay with the prompt");
      rt.FindAsset<Orvane::Systems::UI::UIState>("Initial")->Activate();
      Settle();
      Measure("initial");
    }
  }
  void Measure(const char* state) {
    SCOPED_TRACE(state);
    frontend::Picture p = Render();
    int measured = 0;
    for (const Box& b : Drawn()) {
      auto* text = b.object->GetComponent<Text>();
      if (!text) continue;
      Color want = text->color();
      std::vector<float> seen;
      for (int y = static_cast<int>(b.y0); y < static_cast<int>(b.y1); ++y)
        for (int x = static_cast<int>(b.x0); x < static_cast<int>(b.x1); ++x) {
          if (x < 3 || y < 3 || x >= p.width - 3 || y >= p.height - 3) continue;
          Color c = Pixel(p, static_cast<float>(x), static_cast<float>(y));
          if (std::fabs(c.r - want.r) > 0.15f || std::fabs(c.g - want.g) > 0.15f || std::fabs(c.b - want.b) > 0.15f)
            continue;
          float best = 1;
          for (int dy = -1; dy <= 1; ++dy)
            for (int dx = -1; dx <= 1; ++dx)
              for (int step = 1; step <= 3; ++step)
                best = std::max(best, Contrast(want, Pixel(p, static_cast<float>(x + dx * step),
                                                           static_cast<float>(y + dy * step))));
          seen.push_back(best);
        }
      ASSERT_GE(seen.size(), 4u) << b.name << " (\"" << text->text() << "\") shows no pixels of its colour";
      std::nth_element(seen.begin(), seen.begin() + static_cast<long>(seen.size() / 2), seen.end());
      EXPECT_GE(seen[seen.size() / 2], 4.5f) << b.name << " (\"" << text->text() << "\") reads poorly";
      ++measured;
    }
    EXPECT_GT(measured, 0);
  }
};

class TextContrastLandscape : public TextContrast {
 protected:
  TextContrastLandscape() {
    windowWidth = 960;
    windowHeight = 540;
  }
};

TEST_P(TextContrast, EveryTextReadsOnEveryLevelsGroundInPortrait) { CheckEveryLevel(); }
TEST_P(TextContrastLandscape, EveryTextReadsOnEveryLevelsGroundInLandscape) { CheckEveryLevel(); }

INSTANTIATE_TEST_SUITE_P(Gl, TextContrast, ::testing::Values("core"));
INSTANTIATE_TEST_SUITE_P(Gl, TextContrastLandscape, ::testing::Values("core"));

}  // namespace
}  // namespace frontend_test
