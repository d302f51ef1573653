#pragma once
#include "game/Systems/Core/UIElements/ButtonElement.h"

namespace Orvane::Systems::Audio {
class AudioData;
}

namespace ov_thudder::Scripts::UI {

// Plays `_audioData` (its first group) at every click of the button on its object.
class UIClickSound : public Orvane::Systems::Core::UIElements::ButtonElement {
 public:
  void VisitFields(engine::FieldVisitor& v) override;

 protected:
  void OnButtonClick() override;

 private:
  Orvane::Systems::Audio::AudioData* _audioData = nullptr;
};

}  // namespace ov_thudder::Scripts::UI
