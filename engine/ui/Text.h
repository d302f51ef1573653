#pragma once
#include <string>
#include <vector>

#include "engine/ui/Graphic.h"
#include "engine/ui/TextLayout.h"

namespace engine {

enum class TextAnchor {
  UpperLeft,
  UpperCenter,
  UpperRight,
  MiddleLeft,
  MiddleCenter,
  MiddleRight,
  LowerLeft,
  LowerCenter,
  LowerRight
};

// A canvas text: a string (with optional colour markup), colour, size and alignment, laid out
// in lines across its rectangle's width. An outline colour with alpha above 0 rings every
// glyph in it (a twentieth of the font size wide), so the text reads on any background.
class Text : public Graphic {
 public:
  const std::string& text() const { return _text; }
  void setText(std::string t) { _text = std::move(t); }
  int fontSize() const { return _fontSize; }
  void setFontSize(int s) { _fontSize = s; }
  TextAnchor alignment() const { return _alignment; }
  void setAlignment(TextAnchor a) { _alignment = a; }
  bool supportRichText() const { return _richText; }
  void setSupportRichText(bool b) { _richText = b; }
  bool wrap() const { return _wrap; }
  Color outline() const { return _outline; }
  void setOutline(Color c) { _outline = c; }
  void setWrap(bool b) { _wrap = b; }

  // The displayed lines for the current string and rectangle width.
  std::vector<TextLine> lines() const;
  void VisitFields(FieldVisitor& v) override;

 protected:
  std::string _text;
  int _fontSize = 14;
  TextAnchor _alignment = TextAnchor::UpperLeft;
  bool _richText = true;
  bool _wrap = true;
  Color _outline{0, 0, 0, 0};
};

}  // namespace engine
