#pragma once

namespace engine {

// Something that places a canvas rectangle from the screen (its size, orientation or safe
// area). A root canvas calls Relayout on every rule in its subtree, inactive ones included,
// whenever it refits to the screen; a rule also places itself when it wakes, so an element
// made later fits at once. Relayout only writes rectangles: it may run at any time.
class LayoutRule {
 public:
  virtual ~LayoutRule() = default;
  virtual void Relayout() = 0;
};

}  // namespace engine
