#pragma once
#include <string>

#include "engine/audio/AudioBackend.h"
#include "engine/audio/AudioClip.h"
#include "engine/audio/AudioMixerGroup.h"
#include "engine/core/Component.h"

namespace engine {

class AudioEngine;
class AudioMixer;

// Plays one clip at a time through the runtime's AudioEngine, with a volume, a pitch, looping
// and an output mixer group whose gain applies on top of the volume. A source plays only while
// it is enabled and active; disabling it stops it. Sources are usually copies of a template
// source (Instantiate, or CopySettingsFrom).
//
// Stored fields: "clip", "volume", "pitch", "loop", and the output as "outputMixer" (the mixer
// asset) with "outputGroup" (a group path matched as AudioMixer::FindMatchingGroups does; the
// first match is used, none plays straight to the output).
class AudioSource : public Behaviour {
 public:
  static constexpr float kMinPitch = 0.01f;
  static constexpr float kMaxPitch = 10.0f;

  AudioSource();
  ~AudioSource() override;

  AudioClip* clip() const { return _clip; }
  // A different clip stops the source.
  void setClip(AudioClip* clip);
  // Linear volume in [0, 1] (values outside are clamped).
  float volume() const;
  void setVolume(float v);
  // Playback rate in [kMinPitch, kMaxPitch]; 1 plays the clip as recorded.
  float pitch() const;
  void setPitch(float p);
  bool loop() const { return _loop; }
  void setLoop(bool l);
  // The group the source plays through; null plays straight to the output.
  AudioMixerGroup* outputAudioMixerGroup() const;
  void setOutputAudioMixerGroup(AudioMixerGroup* group);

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
  void VisitFields(FieldVisitor& v) override;

  // Clips and mixers are assets that normally outlive every source; when one goes early,
  // the sources that use it drop it (and fall silent) instead of keeping a dangling pointer.
  static void ForgetClip(const AudioClip* clip);
  static void ForgetMixer(const AudioMixer* mixer);

 private:
  friend class AudioEngine;
  AudioBackend* Backend() const;
  void ReleaseVoice();

  // Stored.
  AudioClip* _clip = nullptr;
  float _volume = 1.0f;
  float _pitch = 1.0f;
  bool _loop = false;
  AudioMixer* _outputMixer = nullptr;
  std::string _outputGroup;

  // The group `_outputGroup` resolved to, and the path it was resolved for.
  mutable Handle<AudioMixerGroup> _output;
  mutable std::string _resolvedGroup;
  mutable const AudioMixer* _resolvedMixer = nullptr;
  mutable size_t _resolvedGroupCount = 0;  // the mixer's group count at that time

  // Playback state, kept by the engine.
  AudioEngine* _engine = nullptr;
  AudioBackend::VoiceId _voice = 0;
  const AudioClip* _voiceClip = nullptr;  // the clip attached to the voice
  float _sentGain = -1.0f;                // last values pushed to the voice
  float _sentPitch = -1.0f;
  int _sentLoop = -1;
  int _engineIndex = -1;
  size_t _registryIndex = 0;
};

}  // namespace engine
