/*
 * Plays the assigned audio data when the button base class reports a click; with _audioData unset
 * the click is silent.
 */
#include "game/Scripts/UI/UIClickSound.h"

#include "engine/data/FieldVisitor.h"
#include "engine/data/TypeRegistry.h"
#include "game/Systems/Audio/AudioData.h"

namespace ov_thudder::Scripts::UI {

void UIClickSound::OnButtonClick() {
  if (_audioData) _audioData->Play();
}

void UIClickSound::VisitFields(engine::FieldVisitor& v) { v.Field("_audioData", _audioData); }

}  // namespace ov_thudder::Scripts::UI

ENGINE_REGISTER_TYPE(ov_thudder::Scripts::UI::UIClickSound)
