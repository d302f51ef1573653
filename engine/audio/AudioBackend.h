#pragma once
#include <cstdint>

namespace engine {

class AudioClip;

// What the audio engine asks of a sound output: voices that play one clip each, with a gain,
// a pitch and looping. Voice ids are never 0; 0 means "no voice". Calls with an unknown id do
// nothing, queries on one read as stopped at position 0.
class AudioBackend {
 public:
  using VoiceId = uint32_t;
  virtual ~AudioBackend() = default;

  virtual const char* name() const = 0;
  // A new stopped voice, or 0 when the output has none left.
  virtual VoiceId CreateVoice() = 0;
  virtual void DestroyVoice(VoiceId voice) = 0;

  // Attaches a clip (null detaches); the voice stops.
  virtual void SetClip(VoiceId voice, const AudioClip* clip) = 0;
  // Final linear gain (source volume times mixer gains).
  virtual void SetGain(VoiceId voice, float gain) = 0;
  // Playback rate: 2 plays twice as fast and an octave higher.
  virtual void SetPitch(VoiceId voice, float pitch) = 0;
  virtual void SetLoop(VoiceId voice, bool loop) = 0;
  // Starts the clip from its beginning, also when the voice is already playing.
  virtual void Play(VoiceId voice) = 0;
  virtual void Stop(VoiceId voice) = 0;

  virtual bool IsPlaying(VoiceId voice) const = 0;
  // Playback position in seconds of the clip (at normal pitch); 0 when stopped.
  virtual double Position(VoiceId voice) const = 0;
  // Moves a playing voice to a position in the clip (clamped to the clip).
  virtual void SetPosition(VoiceId voice, double seconds) = 0;

  // Once per frame, after the engine has pushed the sources' settings.
  virtual void Update() {}
  // Holds every playing voice where it is (true) and lets them go on (false), for an
  // application pause. Outputs whose time follows the frame clock need not do anything.
  virtual void SetPaused(bool /*paused*/) {}
};

}  // namespace engine
