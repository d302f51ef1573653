#pragma once
#include <cstdint>
#include <string>
#include <vector>

#include "game/Systems/Audio/ClipData.h"

namespace Orvane::Systems::Audio {

// A named group of clips of a sound asset.
struct Sounds {
  std::string langKey = "default";
  std::vector<ClipData> clips;
  // Clips handed out since the asset was loaded; run-time only, never stored.
  int32_t lastPlayed = 0;

  // Hands out the clips in turn, whatever the name says: clips[lastPlayed mod count], then
  // lastPlayed grows by one. The count wraps instead of overflowing, so the turn stays valid.
  // The group must hold at least one clip.
  const ClipData& GetRandomClip();

  void VisitFields(engine::FieldVisitor& v);
};

}  // namespace Orvane::Systems::Audio
