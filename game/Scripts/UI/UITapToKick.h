#pragma once
#include "engine/core/Component.h"
#include "engine/core/Subscriptions.h"

namespace engine {
class Image;
class Text;
}  // namespace engine
class CustomInput;
class LevelBegin_Event;

// The tap-to-kick prompt: shown and armed at every LevelBegin_Event, hidden by the next press.
// Each LevelBegin_Event appends its press handler again, so a prompt armed twice runs it twice
// on the next press, which hides it and removes both entries.
class UITapToKick : public engine::Behaviour {
 public:
  void OnEnable() override;
  void OnDisable() override;
  void VisitFields(engine::FieldVisitor& v) override;

  CustomInput* input() const { return _tamselInputSystem; }

 private:
  void OnPointerDown();
  void OnLevelStarted(const LevelBegin_Event&);

  CustomInput* _tamselInputSystem = nullptr;
  engine::Handle<engine::Text> _promptText;
  engine::Handle<engine::Image> _icon;
  engine::Subscriptions<2> _subscriptions;
};
