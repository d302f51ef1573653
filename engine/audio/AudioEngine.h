#pragma once
#include <memory>
#include <vector>

#include "engine/audio/AudioBackend.h"
#include "engine/core/FrameService.h"

namespace engine {

class AudioSource;

// The runtime's sound output (Runtime::Service<AudioEngine>()). It starts on the silent null
// back end, which keeps time by the runtime's real-time clock; OpenDevice switches to the
// sound device when there is one. At the end of every frame it pushes each playing source's
// gain (its volume times its mixer group's gain) to the back end.
class AudioEngine : public FrameService {
 public:
  AudioEngine();
  ~AudioEngine() override;
  AudioEngine(const AudioEngine&) = delete;
  AudioEngine& operator=(const AudioEngine&) = delete;

  AudioBackend& backend() const { return *_backend; }
  // Replaces the back end. Sources keep their settings; playing ones go on at their position.
  void SetBackend(std::unique_ptr<AudioBackend> backend);
  // Switches to the default sound device through OpenAL. Without one the engine stays on the
  // null back end, says so in one warning and returns false.
  bool OpenDevice();
  // Holds the playing sounds during an application pause and lets them go on after it.
  void SetPaused(bool paused) { _backend->SetPaused(paused); }

  void EndOfFrame() override;

  int sourceCount() const { return static_cast<int>(_sources.size()); }

 private:
  friend class AudioSource;
  void Register(AudioSource& s);
  void Unregister(AudioSource& s);
  // The voice of `s`, created on first use with the source's settings; 0 when none is left.
  AudioBackend::VoiceId VoiceFor(AudioSource& s);
  void ReleaseVoice(AudioSource& s);
  // Pushes whatever changed of the source's clip, gain, pitch and looping to its voice.
  void Sync(AudioSource& s);
  static float GainOf(const AudioSource& s);

  std::unique_ptr<AudioBackend> _backend;
  std::vector<AudioSource*> _sources;
  bool _warnedNoVoice = false;
};

}  // namespace engine
