#pragma once
#include <string>
#include <vector>

#include "engine/core/Component.h"
#include "engine/math/Color.h"
#include "engine/ui/RichText.h"

namespace engine {

// A text placed in the 3D world at its object's transform (colour markup allowed), drawn
// facing the camera; `size` is the height of a line in world units. The distance flag's label
// and the floating feedback texts are world texts; the frontend draws their styled runs.
class WorldText : public Behaviour {
 public:
  const std::string& text() const { return _text; }
  void setText(std::string t) { _text = std::move(t); }
  Color color() const { return _color; }
  void setColor(Color c) { _color = c; }
  float size() const { return _size; }
  void setSize(float s) { _size = s; }
  // The text split into runs of one style, outside colour tags in `color`.
  std::vector<TextRun> runs() const { return RichText::Parse(_text, _color); }
  void VisitFields(FieldVisitor& v) override;

 private:
  std::string _text;
  Color _color = Color::white();
  float _size = 1;
};

}  // namespace engine
