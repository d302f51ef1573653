#pragma once
#include "engine/core/Component.h"
#include "engine/math/Vector2.h"
#include "engine/ui/LayoutRule.h"

namespace engine {

// A second placement of its rectangle for landscape screens (wider than tall). The rectangle
// as stored is the portrait placement; `landscape` holds the other one, and `landscapeScale`
// a uniform scale for it (children shrink with it). The portrait values are taken from the
// rectangle the first time the rule runs, before it writes anything.
class AspectLayout : public Behaviour, public LayoutRule {
 public:
  struct Placement {
    Vector2 anchorMin{0.5f, 0.5f};
    Vector2 anchorMax{0.5f, 0.5f};
    Vector2 anchoredPosition;
    Vector2 sizeDelta{100, 100};
    Vector2 pivot{0.5f, 0.5f};
    float scale = 1;
    void VisitFields(FieldVisitor& v);
  };

  // True when the screen is wider than tall.
  static bool Landscape();
  const Placement& landscape() const { return _landscape; }
  void setLandscape(const Placement& p) { _landscape = p; }

  // The scale the rule gives its element on this screen (what a pop-in should grow it to).
  float scale() const;

  void Awake() override { Relayout(); }
  void Relayout() override;
  void VisitFields(FieldVisitor& v) override;

 private:
  Placement _landscape;
  Placement _portrait;
  bool _portraitTaken = false;
};

}  // namespace engine
