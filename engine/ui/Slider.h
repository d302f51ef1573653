#pragma once
#include "engine/core/CallbackList.h"
#include "engine/core/Component.h"

namespace engine {

// A value between a minimum and a maximum (clamped); onValueChanged fires when it changes.
class Slider : public Behaviour {
 public:
  CallbackList<float> onValueChanged;

  float minValue() const { return _minValue; }
  float maxValue() const { return _maxValue; }
  void setMinValue(float v);
  void setMaxValue(float v);
  float value() const { return _value; }
  void setValue(float v);
  // The value as a fraction of the range.
  float normalizedValue() const;
  bool wholeNumbers() const { return _wholeNumbers; }
  void setWholeNumbers(bool b);
  void VisitFields(FieldVisitor& v) override;

 private:
  float Clamp(float v) const;
  float _minValue = 0;
  float _maxValue = 1;
  float _value = 0;
  bool _wholeNumbers = false;
};

}  // namespace engine
