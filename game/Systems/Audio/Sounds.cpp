#include "game/Systems/Audio/Sounds.h"

#include "engine/data/FieldVisitor.h"

namespace Orvane::Systems::Audio {

const ClipData& Sounds::GetRandomClip() {
  // Counted as unsigned: after 2^31 plays the count wraps to negative, which must neither
  // overflow nor make a negative index.
  auto turn = static_cast<uint32_t>(lastPlayed);
  const ClipData& chosen = clips[turn % clips.size()];
  lastPlayed = static_cast<int32_t>(turn + 1u);
  return chosen;
}

void Sounds::VisitFields(engine::FieldVisitor& v) {
  v.Field("langKey", langKey);
  v.Field("clips", clips);
}

}  // namespace Orvane::Systems::Audio
