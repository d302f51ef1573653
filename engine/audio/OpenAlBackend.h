#pragma once
#include <memory>
#include <string>
#include <vector>

#include "engine/audio/AudioBackend.h"
#include "engine/core/Object.h"
#include "engine/core/Result.h"

namespace engine {

// Plays through the default sound device with OpenAL Soft. Every voice is a head-relative
// source at the listener, so clips sound as recorded, unattenuated. Clips are uploaded to a
// device buffer on first use and released once the clip is gone and no voice holds them.
class OpenAlBackend : public AudioBackend {
 public:
  // Opens the default device, or says why there is none to play through.
  static Result<std::unique_ptr<OpenAlBackend>> Open();
  ~OpenAlBackend() override;
  OpenAlBackend(const OpenAlBackend&) = delete;
  OpenAlBackend& operator=(const OpenAlBackend&) = delete;

  const char* name() const override { return "OpenAL"; }
  // The device's own name.
  const std::string& deviceName() const { return _deviceName; }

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
  void Update() override;
  void SetPaused(bool paused) override;

 private:
  struct Buffer {
    ObjectId clip;
    unsigned int buffer = 0;
    int users = 0;
  };
  struct Voice {
    unsigned int source = 0;  // 0: free slot
    int buffer = -1;          // index into _buffers
  };
  OpenAlBackend(void* device, void* context, std::string deviceName);
  Voice* Find(VoiceId voice);
  const Voice* Find(VoiceId voice) const;
  // Index of the device buffer holding `clip`, uploading it first if needed; -1 on failure.
  int BufferFor(const AudioClip& clip);
  void Release(Voice& v);

  void* _device;
  void* _context;
  std::string _deviceName;
  std::vector<Voice> _voices;
  std::vector<Buffer> _buffers;
  std::vector<unsigned int> _paused;  // sources held by SetPaused(true)
};

}  // namespace engine
