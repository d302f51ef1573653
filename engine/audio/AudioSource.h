#pragma once
#include "engine/audio/AudioBackend.h"
#include "engine/audio/AudioClip.h"
#include "engine/audio/AudioMixerGroup.h"
#include "engine/core/Component.h"

namespace engine {

class AudioEngine;

// Plays one clip at a time through the runtime's AudioEngine, with a volume, a pitch, looping
// and an output mixer group whose gain applies on top of the volume. A source plays only while
// it is enabled and active; disabling it stops it. Sources are usually made by copying the
// settings of a template source (CopySettingsFrom).
class AudioSource : public Behaviour {
 public:
  static constexpr float kMinPitch = 0.01f;
  static constexpr float kMaxPitch = 10.0f;

  AudioSource();
  ~AudioSource() override;

  AudioClip* clip() const { return _clip.get(); }
  // A different clip stops the source.
  void setClip(AudioClip* clip);
  // Linear volume, clamped to [0, 1].
  float volume() const { return _volume; }
  void setVolume(float v);
  // Playback rate, clamped to [kMinPitch, kMaxPitch]; 1 plays the clip as recorded.
  float pitch() const { return _pitch; }
  void setPitch(float p);
  bool loop() const { return _loop; }
  void setLoop(bool l);
  // Null plays straight to the output, as if through the master group.
  AudioMixerGroup* outputAudioMixerGroup() const { return _output.get(); }
  void setOutputAudioMixerGroup(AudioMixerGroup* group) { _output = group; }

  // Starts the clip from its beginning; a playing source restarts. A disabled source, or one
  // without a clip, warns and stays silent.
  void Play();
  void Stop();
  bool isPlaying() const;
  // Position in the clip in seconds; 0 when stopped.
  float time() const;
  // Moves a playing source within its clip.
  void setTime(float seconds);

  // The back-end voice this source plays on, 0 while it has none (for inspection).
  AudioBackend::VoiceId voice() const { return _voice; }

  // Takes the clip, volume, pitch, looping and output group of `other`.
  void CopySettingsFrom(const AudioSource& other);

  void OnDisable() override;
  void OnDestroy() override;

 private:
  friend class AudioEngine;
  AudioBackend* Backend() const;
  // Frees the voice (the source falls silent).
  void ReleaseVoice();

  Handle<AudioClip> _clip;
  float _volume = 1.0f;
  float _pitch = 1.0f;
  bool _loop = false;
  Handle<AudioMixerGroup> _output;

  // Playback state, kept by the engine.
  AudioEngine* _engine = nullptr;
  AudioBackend::VoiceId _voice = 0;
  ObjectId _voiceClip;     // the clip attached to the voice
  float _sentGain = -1.0f;  // last gain pushed to the voice
  int _engineIndex = -1;
};

}  // namespace engine
