#pragma once
#include <functional>
#include <vector>

#include "engine/audio/AudioBackend.h"

namespace engine {

// A silent output that keeps time: a playing voice advances by the clock times its pitch, and
// a non-looping one stops once its clip's length has been played (length / pitch seconds of
// the clock after it started). Used in tests, headless runs and when no sound device exists.
// The state is computed from the clock when asked, so it is exact at any moment.
class NullAudioBackend : public AudioBackend {
 public:
  // `clock` reads the current time in seconds; it must not go backwards.
  explicit NullAudioBackend(std::function<double()> clock);

  const char* name() const override { return "null"; }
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

  // Inspection, for tests: the last gain, pitch and loop flag pushed to a voice.
  float gain(VoiceId voice) const;
  float pitch(VoiceId voice) const;
  bool loop(VoiceId voice) const;
  int voiceCount() const;

 private:
  struct Voice {
    bool used = false;
    double clipLength = 0;
    bool hasClip = false;
    float gain = 1;
    float pitch = 1;
    bool loop = false;
    bool playing = false;
    double startClock = 0;     // clock reading when `startPosition` was the position
    double startPosition = 0;  // clip seconds played before `startClock`
  };
  Voice* Find(VoiceId voice);
  const Voice* Find(VoiceId voice) const;
  // Clip seconds played so far, unwrapped (may exceed the clip length).
  double Played(const Voice& v) const;
  // Restarts the time keeping at the current clock reading; a voice that ran out stops.
  void Rebase(Voice& v);

  std::function<double()> _clock;
  std::vector<Voice> _voices;
};

}  // namespace engine
