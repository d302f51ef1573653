#pragma once
#include <string>
#include <vector>

#include "engine/core/Object.h"

namespace engine {

class AudioMixer;

// A named bus of a mixer. Its gain multiplies the gains of its parents, so muting a parent
// silences every group under it. Groups are owned by their mixer and live as long as it.
class AudioMixerGroup : public Object {
 public:
  AudioMixer* audioMixer() const { return _mixer; }
  AudioMixerGroup* parent() const { return _parent; }
  const std::vector<AudioMixerGroup*>& children() const { return _children; }

  // Linear gain of this group alone (1 = unchanged); negative and non-finite values read as 0.
  float gain() const { return _gain; }
  void setGain(float g);
  // This group's gain times every parent's.
  float effectiveGain() const;
  // Names from the mixer's master group down to this one, joined by '/'.
  std::string path() const;

 protected:
  // Groups belong to their mixer; a destruction request is refused.
  void ExecuteDestroy() override;

 private:
  friend class AudioMixer;
  AudioMixerGroup(std::string name, AudioMixer* mixer, AudioMixerGroup* parent);
  AudioMixer* _mixer;
  AudioMixerGroup* _parent;
  std::vector<AudioMixerGroup*> _children;
  float _gain = 1.0f;
};

}  // namespace engine
