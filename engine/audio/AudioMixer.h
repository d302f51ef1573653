#pragma once
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "engine/audio/AudioMixerGroup.h"
#include "engine/core/DataAsset.h"

namespace engine {

// A tree of mixer groups under one master group (named "Master"). Sources route their output
// to a group; the gain a source is heard at is its volume times the group's effective gain.
class AudioMixer : public DataAsset {
 public:
  explicit AudioMixer(std::string name = "AudioMixer");
  ~AudioMixer() override;

  AudioMixerGroup* masterGroup() const { return _groups.front().get(); }
  // Adds a group under `parent` (the master group when null or not of this mixer).
  AudioMixerGroup* AddGroup(std::string name, AudioMixerGroup* parent = nullptr);
  // Every group, master first, in the order they were added.
  std::vector<AudioMixerGroup*> groups() const;

  // Groups whose path ends with the given one, in the order they were added. `path` is one
  // or more group names separated by '/', compared exactly by whole names: "SFX" matches
  // "Master/SFX" and "Master/UI/SFX", "UI/SFX" only the latter, "FX" neither. Empty
  // segments are ignored; an empty path matches nothing.
  std::vector<AudioMixerGroup*> FindMatchingGroups(std::string_view path) const;

 private:
  std::vector<std::unique_ptr<AudioMixerGroup>> _groups;
};

}  // namespace engine
