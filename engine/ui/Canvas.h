#pragma once
#include "engine/core/Component.h"
#include "engine/math/Vector2.h"
#include "engine/ui/RectTransform.h"

namespace engine {

// The root of a screen-space user interface. Its rectangle covers the screen in canvas units:
// the screen size divided by the scale factor, which comes from the reference resolution:
//   MatchWidthOrHeight  matchWidthOrHeight 0 follows the width, 1 the height, between blends
//                       logarithmically
//   FitOriented         the reference, turned to the screen's orientation (its long side
//                       along the screen's long side), is the largest that fits inside the
//                       screen: a layout made for the reference fits every screen of that
//                       orientation, with room to spare along one axis
// The root is placed so that world coordinates of the canvas are screen pixels, origin at
// the lower-left corner. Refitting (screen size or safe area set) relays out every
// LayoutRule below the root.
class Canvas : public Behaviour {
 public:
  enum class ScaleMode { MatchWidthOrHeight, FitOriented };

  Vector2 referenceResolution() const { return _referenceResolution; }
  void setReferenceResolution(Vector2 r);
  float matchWidthOrHeight() const { return _matchWidthOrHeight; }
  void setMatchWidthOrHeight(float m);
  ScaleMode scaleMode() const { return _scaleMode; }
  void setScaleMode(ScaleMode m);
  int sortingOrder() const { return _sortingOrder; }
  void setSortingOrder(int o) { _sortingOrder = o; }

  // The screen in pixels; every canvas follows the size set here.
  static void SetScreenSize(Vector2 pixels);
  static Vector2 screenSize();
  // The part of the screen nothing covers (a phone's notch, rounded corners and home bar cut
  // into the rest), as insets in pixels from each edge; all zero (the default) is the whole
  // screen. safeArea() is the rectangle that leaves, in screen pixels.
  struct Insets {
    float left = 0, bottom = 0, right = 0, top = 0;
  };
  static void SetSafeInsets(Insets pixels);
  static Insets safeInsets();
  static Rect safeArea();

  float scaleFactor() const;
  RectTransform* rectTransform() const;
  // Converts between screen pixels and the canvas root's local units.
  Vector2 ScreenToCanvas(Vector2 screen) const;
  Vector2 CanvasToScreen(Vector2 local) const;

  // Re-fits the root rectangle to the screen.
  void Refit();

  void Awake() override;
  void OnEnable() override;
  void VisitFields(FieldVisitor& v) override;

 private:
  Vector2 _referenceResolution{1080, 1920};
  float _matchWidthOrHeight = 0.5f;
  ScaleMode _scaleMode = ScaleMode::MatchWidthOrHeight;
  int _sortingOrder = 0;
};

}  // namespace engine
