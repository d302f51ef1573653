/*
 * Builds a mixer's tree of groups and finds groups by path. The constructor makes the master
 * group, so masterGroup() is valid from then on; OnEnable later turns the loaded _groupData into
 * groups through FindMatchingGroups and AddGroup. _groups owns every group, while parent and child
 * links are plain pointers, which hold because no group is removed before the mixer goes.
 */
#include "engine/audio/AudioMixer.h"

#include <cmath>
#include <cstddef>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "engine/audio/AudioMixerGroup.h"
#include "engine/audio/AudioSource.h"
#include "engine/core/DataAsset.h"
#include "engine/core/Object.h"
#include "engine/core/PlatformLog.h"
#include "engine/data/FieldVisitor.h"
#include "engine/data/TypeRegistry.h"

namespace engine {

AudioMixerGroup::AudioMixerGroup(std::string name, AudioMixer* mixer, AudioMixerGroup* parent)
    : Object(std::move(name)), _mixer(mixer), _parent(parent) {}

void AudioMixerGroup::setGain(float g) { _gain = std::isfinite(g) && g > 0.0f ? g : 0.0f; }

// Worked out anew on each call, so a gain changed anywhere above counts at the next call. Gains of
// 0.5 on the master, 0.8 below it and 0.5 here give 0.2.
float AudioMixerGroup::effectiveGain() const {
  float g = 1.0f;
  for (const AudioMixerGroup* at = this; at; at = at->_parent) g *= at->_gain;
  return g;
}

std::string AudioMixerGroup::path() const {
  std::string p = name();
  for (const AudioMixerGroup* at = _parent; at; at = at->_parent) p = at->name() + "/" + p;
  return p;
}

void AudioMixerGroup::ExecuteDestroy() {
  PlatformLog::Error("Mixer group '" + name() + "' belongs to its mixer and cannot be destroyed");
}

AudioMixer::AudioMixer(std::string name) : DataAsset(std::move(name)) {
  _groups.push_back(std::unique_ptr<AudioMixerGroup>(new AudioMixerGroup("Master", this, nullptr)));
}

// The body runs before _groups is destroyed, so sources drop their group while it still exists.
AudioMixer::~AudioMixer() { AudioSource::ForgetMixer(this); }

void AudioMixer::OnEnable() {
  if (_built) return;
  _built = true;
  masterGroup()->setGain(_masterGain);
  for (const GroupData& d : _groupData) {
    AudioMixerGroup* parent = masterGroup();
    if (!d.parent.empty()) {
      // Matches by path ending, so "UI" is enough to name "Master/UI"; of several matches the one
      // added first becomes the parent.
      std::vector<AudioMixerGroup*> found = FindMatchingGroups(d.parent);
      if (found.empty())
        PlatformLog::Error("Audio mixer '" + name() + "': group '" + d.name + "' names the parent '" + d.parent +
                           "', which is no earlier group; it is placed under Master");
      else
        parent = found.front();
    }
    AddGroup(d.name, parent)->setGain(d.gain);
  }
}

void AudioMixer::GroupData::VisitFields(FieldVisitor& v) {
  v.Field("name", name);
  v.Field("parent", parent);
  v.Field("gain", gain);
}

void AudioMixer::VisitFields(FieldVisitor& v) {
  v.Field("masterGain", _masterGain);
  v.Field("groups", _groupData);
}

AudioMixerGroup* AudioMixer::AddGroup(std::string name, AudioMixerGroup* parent) {
  if (!parent || parent->_mixer != this) parent = masterGroup();
  _groups.push_back(std::unique_ptr<AudioMixerGroup>(new AudioMixerGroup(std::move(name), this, parent)));
  AudioMixerGroup* g = _groups.back().get();
  parent->_children.push_back(g);
  return g;
}

std::vector<AudioMixerGroup*> AudioMixer::groups() const {
  std::vector<AudioMixerGroup*> r;
  r.reserve(_groups.size());
  for (auto& g : _groups) r.push_back(g.get());
  return r;
}

std::vector<AudioMixerGroup*> AudioMixer::FindMatchingGroups(std::string_view path) const {
  std::vector<std::string_view> segments;
  for (size_t at = 0; at <= path.size();) {
    size_t slash = path.find('/', at);
    if (slash == std::string_view::npos) slash = path.size();
    // A segment is kept only if it has characters: "UI//SFX" gives "UI" and "SFX".
    if (slash > at) segments.push_back(path.substr(at, slash - at));
    at = slash + 1;
  }
  std::vector<AudioMixerGroup*> found;
  if (segments.empty()) return found;
  for (auto& owned : _groups) {
    const AudioMixerGroup* g = owned.get();
    bool match = true;
    // Compares the last segment with the group itself, then moves up one parent for each earlier
    // segment. For "UI/SFX", an SFX under UI matches, while an SFX directly under Master fails at
    // its parent. A path longer than the branch runs past the master, where g is null, and fails.
    for (size_t i = segments.size(); i-- > 0; g = g->parent()) {
      if (!g || g->name() != segments[i]) {
        match = false;
        break;
      }
    }
    if (match) found.push_back(owned.get());
  }
  return found;
}

}  // namespace engine

ENGINE_REGISTER_TYPE(engine::AudioMixer)
