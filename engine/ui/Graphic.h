#pragma once
#include "engine/core/Component.h"
#include "engine/math/Color.h"

namespace engine {

class RectTransform;
class Canvas;

// Something drawn on a canvas: a colour and whether it catches pointer hits.
class Graphic : public Behaviour {
 public:
  Color color() const { return _color; }
  void setColor(Color c) { _color = c; }
  bool raycastTarget() const { return _raycastTarget; }
  void setRaycastTarget(bool b) { _raycastTarget = b; }
  RectTransform* rectTransform() const;
  // The nearest canvas above (or on) this object.
  Canvas* canvas() const;
  void VisitFields(FieldVisitor& v) override;

 protected:
  Color _color = Color::white();
  bool _raycastTarget = true;
};

}  // namespace engine
