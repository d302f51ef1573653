#pragma once
#include <string>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Object.h"
#include "engine/core/Subscriptions.h"
#include "engine/math/Color.h"
#include "engine/routines/Scheduler.h"

namespace engine {
class Text;
}
class CustomInput;

// Flashes the meter zone the kick's tap hit. On a press of `_tamselInputSystem` while the
// level's power meter is there (until the end of the frame of its stopping press), it reads
// the zone under the pointer as the meter itself does, writes that zone's label in its colour on `_text`, pops the text
// in and hides it again `_showSeconds` of real time later. A zone without a label shows
// nothing. It subscribes while active; the text starts hidden.
class UIKickZoneFlash : public engine::Behaviour {
 public:
  struct ZoneLabel {
    std::string level;
    std::string label;
    engine::Color color;
    void VisitFields(engine::FieldVisitor& v);
  };

  void Awake() override;
  void OnEnable() override;
  void OnDisable() override;
  void VisitFields(engine::FieldVisitor& v) override;

  // The label shown last ("" before any).
  const std::string& shown() const { return _shown; }

 private:
  void OnPointerDown();

  CustomInput* _tamselInputSystem = nullptr;
  engine::Handle<engine::Text> _text;
  std::vector<ZoneLabel> _zones;
  float _showSeconds = 1.2f;
  std::string _shown;
  engine::RoutineHandle _hide;
  engine::Subscriptions<1> _subscriptions;
};
