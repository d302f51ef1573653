/*
 * Calls the audio asset's keyless Play from Awake, skipping an unset asset, and exposes that
 * pointer as a stored field.
 */
#include "game/Scripts/Audio/CreationSound.h"

#include "engine/data/FieldVisitor.h"
#include "engine/data/TypeRegistry.h"
#include "game/Systems/Audio/AudioData.h"

void CreationSound::Awake() {
  if (_audioData) _audioData->Play();
}

void CreationSound::VisitFields(engine::FieldVisitor& v) { v.Field("_audioData", _audioData); }

ENGINE_REGISTER_TYPE(CreationSound)
