// Stored fields and type registration of the canvas components.
#include "engine/data/FieldVisitor.h"
#include "engine/data/TypeRegistry.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/Image.h"
#include "engine/ui/Slider.h"
#include "engine/ui/Text.h"
#include "engine/ui/WorldText.h"

// The numbers follow the declaration order of TextAnchor, row by row from the top, three to a row:
// MiddleRight is 1 * 3 + 2 = 5.
template <>
struct engine::EnumNames<engine::TextAnchor> {
  static constexpr engine::EnumEntry entries[] = {{"UpperLeft", 0},  {"UpperCenter", 1},  {"UpperRight", 2},
                                                  {"MiddleLeft", 3}, {"MiddleCenter", 4}, {"MiddleRight", 5},
                                                  {"LowerLeft", 6},  {"LowerCenter", 7},  {"LowerRight", 8}};
};

template <>
struct engine::EnumNames<engine::Canvas::ScaleMode> {
  static constexpr engine::EnumEntry entries[] = {{"MatchWidthOrHeight", 0}, {"FitOriented", 1}};
};

namespace engine {

void Canvas::VisitFields(FieldVisitor& v) {
  v.Field("referenceResolution", _referenceResolution);
  v.Field("matchWidthOrHeight", _matchWidthOrHeight);
  v.Field("scaleMode", _scaleMode);
  v.Field("sortingOrder", _sortingOrder);
}

void CanvasGroup::VisitFields(FieldVisitor& v) {
  v.Field("alpha", _alpha);
  v.Field("blocksRaycasts", _blocksRaycasts);
  v.Field("interactable", _interactable);
}

void Graphic::VisitFields(FieldVisitor& v) {
  v.Field("color", _color);
  v.Field("raycastTarget", _raycastTarget);
}

// Image's own fields come after those of its base; without the call to Graphic, colour and
// raycastTarget would be left out.
void Image::VisitFields(FieldVisitor& v) {
  Graphic::VisitFields(v);
  v.Field("sprite", _sprite);
  v.Field("shader", _shader);
  v.Field("fillAmount", _fillAmount);
}

void Text::VisitFields(FieldVisitor& v) {
  Graphic::VisitFields(v);
  v.Field("text", _text);
  v.Field("fontSize", _fontSize);
  v.Field("alignment", _alignment);
  // The field is named "richText", though the accessors in the class say supportRichText; renaming
  // either doesn't affect the other.
  v.Field("richText", _richText);
  v.Field("wrap", _wrap);
  v.Field("outline", _outline);
}

void Button::VisitFields(FieldVisitor& v) {
  v.Field("interactable", _interactable);
  v.Field("defaultFocus", _defaultFocus);
  // The field "onClick" covers the member _persistentCalls, so a rename of the member must leave
  // the string as it is.
  v.Field("onClick", _persistentCalls);
}

// The range and the whole-number flag are visited before the value they constrain. The members are
// passed directly rather than through the setters.
void Slider::VisitFields(FieldVisitor& v) {
  v.Field("minValue", _minValue);
  v.Field("maxValue", _maxValue);
  v.Field("wholeNumbers", _wholeNumbers);
  v.Field("value", _value);
}

}  // namespace engine

// Graphic has fields but no registration here: they are reached through Image and Text, which call
// its VisitFields.
ENGINE_REGISTER_TYPE(engine::Canvas)
ENGINE_REGISTER_TYPE(engine::CanvasGroup)
ENGINE_REGISTER_TYPE(engine::Image)
ENGINE_REGISTER_TYPE(engine::Text)
ENGINE_REGISTER_TYPE(engine::Button)
ENGINE_REGISTER_TYPE(engine::Slider)

void engine::WorldText::VisitFields(FieldVisitor& v) {
  // WorldText is a Behaviour and not a Graphic, so it lists its own colour and calls no
  // Graphic::VisitFields.
  v.Field("text", _text);
  v.Field("color", _color);
  v.Field("size", _size);
}

// The macro stands outside the namespace and takes the qualified type name, like the registrations
// above.
ENGINE_REGISTER_TYPE(engine::WorldText)
