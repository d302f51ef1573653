/*
 * Draws a clip's playback volume and pitch from its ranges; equal ends such as (1, 1) pin the
 * value, so that clip does not vary.
 */
#include "game/Systems/Audio/ClipData.h"

#include "engine/core/Random.h"
#include "engine/data/FieldVisitor.h"

namespace Orvane::Systems::Audio {

float ClipData::Volume() const { return engine::Random::Range(volumeRange.x, volumeRange.y); }

float ClipData::Pitch() const { return engine::Random::Range(pitchRange.x, pitchRange.y); }

void ClipData::VisitFields(engine::FieldVisitor& v) {
  v.Field("clip", clip);
  v.Field("volumeRange", volumeRange);
  v.Field("pitchRange", pitchRange);
}

}  // namespace Orvane::Systems::Audio
