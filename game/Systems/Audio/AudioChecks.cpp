// Content checks of the sound types: data the audio system relies on without testing it at
// play time (every group has clips, the system can make sources), and keys that can never be
// reached.
#include <string>

#include "engine/core/GameObject.h"
#include "engine/data/ContentChecks.h"
#include "engine/data/Template.h"
#include "game/Systems/Audio/AudioData.h"
#include "game/Systems/Audio/AudioSystem.h"

using Orvane::Systems::Audio::AudioData;
using Quintel::Systems::Audio::AudioSystem;

ENGINE_REGISTER_TYPE_CHECK(AudioSystem, [](AudioSystem& system, engine::ContentCheckContext& ctx) {
  if (!system.audioSourceTemplate) {
    ctx.Fault(&system, "audioSourceTemplate is not set");
    return;
  }
  engine::GameObject* root = system.audioSourceTemplate.get()->prototype();
  if (root && !root->GetComponentInChildren<engine::AudioSource>(true))
    ctx.Fault(&system, "audioSourceTemplate '" + system.audioSourceTemplate.name() + "' has no AudioSource");
})

ENGINE_REGISTER_TYPE_CHECK(AudioData, [](AudioData& data, engine::ContentCheckContext& ctx) {
  if (!data.audioSystem) ctx.Fault(&data, "audioSystem is not set: the sound cannot play");
  if (data.sounds.empty()) ctx.Fault(&data, "sounds is empty: there is no group to play");
  for (size_t i = 0; i < data.sounds.size(); ++i) {
    const auto& group = data.sounds[i];
    const std::string at = "sounds[" + std::to_string(i) + "]";
    if (group.clips.empty()) ctx.Fault(&data, at + " ('" + group.langKey + "') has no clips");
    for (size_t j = 0; j < group.clips.size(); ++j)
      if (!group.clips[j].clip) ctx.Fault(&data, at + ".clips[" + std::to_string(j) + "] has no clip");
    // A key is looked up by its first group: a later group with the same key is never played by key.
    for (size_t k = 0; k < i; ++k)
      if (data.sounds[k].langKey == group.langKey) {
        ctx.Fault(&data, at + ": the key '" + group.langKey + "' is already used by sounds[" + std::to_string(k) +
                             "], so this group never plays");
        break;
      }
  }
})
