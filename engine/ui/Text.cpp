/*
 * Lays the string out afresh on each call; without a RectTransform the width stays 0, which
 * LayoutText takes as no wrapping.
 */
#include "engine/ui/Text.h"

#include <vector>

#include "engine/ui/Font.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/TextLayout.h"

namespace engine {

std::vector<TextLine> Text::lines() const {
  TextLayoutSettings s;
  s.fontSize = _fontSize;
  s.wrap = _wrap;
  s.richText = _richText;
  if (RectTransform* rt = rectTransform()) s.width = rt->rect().width;
  return LayoutText(_text, s, Font::Default());
}

}  // namespace engine
