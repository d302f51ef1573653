#pragma once
#include "engine/core/Component.h"
#include "engine/math/Vector2.h"

namespace engine {

class RectTransform;

// The root of a screen-space user interface. Its rectangle covers the screen in canvas units:
// the screen size divided by the scale factor, which comes from the reference resolution
// (matchWidthOrHeight 0 follows the width, 1 the height, between blends logarithmically).
// The root is placed so that world coordinates of the canvas are screen pixels, origin at
// the lower-left corner.
class Canvas : public Behaviour {
 public:
  Vector2 referenceResolution() const { return _referenceResolution; }
  void setReferenceResolution(Vector2 r);
  float matchWidthOrHeight() const { return _matchWidthOrHeight; }
  void setMatchWidthOrHeight(float m);
  int sortingOrder() const { return _sortingOrder; }
  void setSortingOrder(int o) { _sortingOrder = o; }

  // The screen in pixels; every canvas follows the size set here.
  static void SetScreenSize(Vector2 pixels);
  static Vector2 screenSize();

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
  int _sortingOrder = 0;
};

}  // namespace engine
