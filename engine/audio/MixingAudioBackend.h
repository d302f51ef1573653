#pragma once
#include <cstdint>
#include <vector>

#include "engine/audio/AudioBackend.h"

namespace engine {

// A sound output mixed in software, for recordings: Render() mixes the playing voices into
// interleaved stereo float samples at kSampleRate and moves them on by what it rendered, so
// time passes only as samples are asked for (a recording follows the frames it renders, not
// the wall clock). Clips of one or two channels at any rate are read with linear
// interpolation at rate × pitch; a mono clip plays on both sides. The sum is not limited:
// the encoder receives it as it is.
class MixingAudioBackend : public AudioBackend {
 public:
  static constexpr int kSampleRate = 48000;
  static constexpr int kChannels = 2;

  const char* name() const override { return "mixer"; }
  VoiceId CreateVoice() override;
  void DestroyVoice(VoiceId voice) override;
  void SetClip(VoiceId voice, const AudioClip* clip) override;
  void SetGain(VoiceId voice, float gain) override;
  void SetPitch(VoiceId voice, float pitch) override;
  void SetLoop(VoiceId voice, bool loop) override;
  void Play(VoiceId voice) override;
  void Stop(VoiceId voice) override;
  bool IsPlaying(VoiceId voice) const override;
  double Position(VoiceId voice) const override;
  void SetPosition(VoiceId voice, double seconds) override;

  // Mixes `frames` stereo sample frames into `out` (2 × frames floats, overwritten).
  void Render(float* out, int frames);

 private:
  struct Voice {
    bool used = false;
    const AudioClip* clip = nullptr;
    float gain = 1;
    float pitch = 1;
    bool loop = false;
    bool playing = false;
    double frame = 0;  // read position in the clip's sample frames
  };
  Voice* Find(VoiceId voice);
  const Voice* Find(VoiceId voice) const;

  std::vector<Voice> _voices;
};

}  // namespace engine
