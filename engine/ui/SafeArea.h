#pragma once
#include "engine/core/Component.h"
#include "engine/ui/LayoutRule.h"

namespace engine {

// Fits its rectangle to the screen's safe area (Canvas::safeArea: the screen less a phone's
// notch, rounded corners and home bar), so what is anchored to its edges stays visible and
// reachable. The rectangle's parent should cover the screen (a root canvas or a stretched
// child of one); the anchors become 0..1 and the offsets the insets in canvas units.
class SafeArea : public Behaviour, public LayoutRule {
 public:
  void Awake() override { Relayout(); }
  void Relayout() override;
};

}  // namespace engine
