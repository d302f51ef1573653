#include "game/Scripts/Audio/LimitedSound.h"

#include <limits>

#include "engine/core/GameObject.h"
#include "engine/data/FieldVisitor.h"
#include "game/Systems/Audio/AudioData.h"

namespace ov_thudder::Scripts::Audio {

void LimitedSound::OnReport(const engine::GameObject* other, bool emptyTagAcceptsAny) {
  if (_played) return;
  bool any = emptyTagAcceptsAny && _onCollisionTag.empty();
  if (!any && !(other && other->CompareTag(_onCollisionTag))) return;
  // A limit at or below 0 counts on down without stopping; it holds at the lowest value
  // instead of wrapping round to a positive one.
  if (_playLimit != std::numeric_limits<int32_t>::min()) --_playLimit;
  if (_playLimit == 0) _played = true;
  if (!_audioData) return;
  if (_audioKeysToPlay.empty()) {
    _audioData->Play();
    return;
  }
  for (const std::string& key : _audioKeysToPlay) _audioData->Play(key);
}

void LimitedSound::VisitFields(engine::FieldVisitor& v) {
  v.Field("_audioData", _audioData);
  v.Field("_onCollisionTag", _onCollisionTag);
  v.Field("_audioKeysToPlay", _audioKeysToPlay);
  v.Field("_playLimit", _playLimit);
}

}  // namespace ov_thudder::Scripts::Audio
