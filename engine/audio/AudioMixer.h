#pragma once
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "engine/audio/AudioMixerGroup.h"
#include "engine/core/DataAsset.h"

namespace engine {

class FieldVisitor;

// A tree of mixer groups under one master group (named "Master"). Sources route their output
// to a group; the gain a source is heard at is its volume times the group's effective gain.
//
// Stored fields: "masterGain" and "groups", a list of {"name", "parent", "gain"} where
// "parent" is the path of an earlier group (empty: the master group). The stored groups are
// built when the mixer is loaded (OnEnable).
class AudioMixer : public DataAsset {
 public:
  struct GroupData {
    std::string name;
    std::string parent;
    float gain = 1.0f;
    void VisitFields(FieldVisitor& v);
  };

  explicit AudioMixer(std::string name = "AudioMixer");
  ~AudioMixer() override;

  // Builds the stored groups (once). A group whose parent matches no earlier group is reported
  // and placed under the master group.
  void OnEnable() override;
  void VisitFields(FieldVisitor& v) override;

  AudioMixerGroup* masterGroup() const { return _groups.front().get(); }
  // Adds a group under `parent` (the master group when null or not of this mixer).
  AudioMixerGroup* AddGroup(std::string name, AudioMixerGroup* parent = nullptr);
  // Every group, master first, in the order they were added.
  std::vector<AudioMixerGroup*> groups() const;
  // How many groups there are, master included; it only grows.
  size_t groupCount() const { return _groups.size(); }

  // Groups whose path ends with the given one, in the order they were added. `path` is one
  // or more group names separated by '/', compared exactly by whole names: "SFX" matches
  // "Master/SFX" and "Master/UI/SFX", "UI/SFX" only the latter, "FX" neither. Empty
  // segments are ignored; an empty path matches nothing.
  std::vector<AudioMixerGroup*> FindMatchingGroups(std::string_view path) const;

 private:
  std::vector<std::unique_ptr<AudioMixerGroup>> _groups;
  float _masterGain = 1.0f;
  std::vector<GroupData> _groupData;
  bool _built = false;
};

}  // namespace engine
