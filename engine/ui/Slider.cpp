/*
 * Keeps the value inside the range by routing every change of value, limit or rounding mode
 * through setValue(), which notifies listeners only when the result differs.
 */
#include "engine/ui/Slider.h"

#include <cmath>

namespace engine {

float Slider::Clamp(float v) const {
  // The limits may be given in either order.
  float lo = _minValue < _maxValue ? _minValue : _maxValue;
  float hi = _minValue < _maxValue ? _maxValue : _minValue;
  v = v < lo ? lo : (v > hi ? hi : v);
  return _wholeNumbers ? std::round(v) : v;
}

void Slider::setValue(float v) {
  float c = Clamp(v);
  if (c == _value) return;
  _value = c;
  onValueChanged.Fire(_value);
}

void Slider::setMinValue(float v) {
  _minValue = v;
  setValue(_value);
}

void Slider::setMaxValue(float v) {
  _maxValue = v;
  setValue(_value);
}

void Slider::setWholeNumbers(bool b) {
  _wholeNumbers = b;
  setValue(_value);
}

float Slider::normalizedValue() const {
  // An empty range reads as 0 instead of dividing by zero.
  return _maxValue == _minValue ? 0.0f : (_value - _minValue) / (_maxValue - _minValue);
}

}  // namespace engine
