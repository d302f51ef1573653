#pragma once
// Components that show a variable's value on a canvas text, a world text or a slider. Their
// refresh moments differ on purpose:
//   UIText_FloatVariableDisplay  subscribe on activation; update at start and on each change
//   UIText_IntVariableDisplay    subscribe and update on activation; update at start and on change
//   Text_FloatVariableDisplay    subscribe on activation; update only on change
//   FloatVariableText / IntVariableText  take the text and update at creation; update on change
//   FloatVariableSlider          take the slider and glide at creation; glide anew on change
#include <string>

#include "engine/core/Component.h"
#include "engine/core/Object.h"
#include "engine/tween/TweenHandle.h"
#include "game/Systems/Core/UIElements/TextElement.h"

namespace engine {
class Slider;
class Text;
class WorldText;
}  // namespace engine

namespace Orvane::Systems::Core::ReactiveVariables {
class FloatVariable;
class IntVariable;
}  // namespace Orvane::Systems::Core::ReactiveVariables

// A canvas text showing a variable: the value, or the `_context` pattern with {0} for it.
// `RefreshOnEnable` is the integer display's extra refresh at every activation.
template <class Variable, bool RefreshOnEnable>
class UITextVariableDisplay : public Orvane::Systems::Core::UIElements::TextElement {
 public:
  void OnEnable() override;
  void Start() override { UpdateText(); }
  void OnDisable() override;
  void VisitFields(engine::FieldVisitor& v) override;
  void UpdateText();

  Variable* _variable = nullptr;
  std::string _context;
};

class UIText_FloatVariableDisplay
    : public UITextVariableDisplay<Orvane::Systems::Core::ReactiveVariables::FloatVariable, false> {};
class UIText_IntVariableDisplay
    : public UITextVariableDisplay<Orvane::Systems::Core::ReactiveVariables::IntVariable, true> {};

class Text_FloatVariableDisplay : public engine::Behaviour {
 public:
  engine::WorldText* ThisText();
  void OnEnable() override;
  void OnDisable() override;
  void VisitFields(engine::FieldVisitor& v) override;
  void UpdateText();

  Orvane::Systems::Core::ReactiveVariables::FloatVariable* _variable = nullptr;
  std::string _context;

 private:
  engine::Handle<engine::WorldText> _text;
};

// A canvas text showing a variable as a whole number between a prefix and a suffix.
template <class Variable>
class VariableText : public engine::Behaviour {
 public:
  void Awake() override;
  void OnEnable() override;
  void OnDisable() override;
  void VisitFields(engine::FieldVisitor& v) override;
  void OnValueChanged();

  Variable* _variable = nullptr;
  std::string _prefix;
  std::string _sufix;

 private:
  engine::Handle<engine::Text> _text;
};

class FloatVariableText : public VariableText<Orvane::Systems::Core::ReactiveVariables::FloatVariable> {};
class IntVariableText : public VariableText<Orvane::Systems::Core::ReactiveVariables::IntVariable> {};

class FloatVariableSlider : public engine::Behaviour {
 public:
  void Awake() override;
  void OnEnable() override;
  void OnDisable() override;
  void VisitFields(engine::FieldVisitor& v) override;
  // Kills a running glide where it stands and glides from there to the value in 0.5 s.
  void OnValueChanged();

  Orvane::Systems::Core::ReactiveVariables::FloatVariable* _variable = nullptr;
  engine::TweenHandle _tween;

 private:
  engine::Handle<engine::Slider> _slider;
};
