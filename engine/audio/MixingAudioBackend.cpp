/*
 * Plays voices by stepping a fractional read position through each clip's samples and adding the
 * result to a stereo buffer. A voice id is its slot in _voices plus one, so 0 is no voice. Play
 * lets a voice start only with a loaded clip of at least one sample frame, and Position,
 * SetPosition and Render rely on that while it plays. Only Render moves the position on with time.
 */
#include "engine/audio/MixingAudioBackend.h"

#include <algorithm>
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <vector>

#include "engine/audio/AudioBackend.h"
#include "engine/audio/AudioClip.h"

namespace engine {

MixingAudioBackend::Voice* MixingAudioBackend::Find(VoiceId voice) {
  if (voice == 0 || voice > _voices.size()) return nullptr;
  Voice& v = _voices[voice - 1];
  return v.used ? &v : nullptr;
}

const MixingAudioBackend::Voice* MixingAudioBackend::Find(VoiceId voice) const {
  return const_cast<MixingAudioBackend*>(this)->Find(voice);
}

AudioBackend::VoiceId MixingAudioBackend::CreateVoice() {
  // Free slots are taken again, so an id must not be used after DestroyVoice. Adding a slot can
  // move the others in memory, so a pointer from Find must not be kept across this call.
  auto free = std::find_if(_voices.begin(), _voices.end(), [](const Voice& v) { return !v.used; });
  if (free == _voices.end()) free = _voices.insert(_voices.end(), Voice{});
  *free = Voice{};
  free->used = true;
  return static_cast<VoiceId>(free - _voices.begin() + 1);
}

void MixingAudioBackend::DestroyVoice(VoiceId voice) {
  if (Voice* v = Find(voice)) v->used = false;
}

void MixingAudioBackend::SetClip(VoiceId voice, const AudioClip* clip) {
  if (Voice* v = Find(voice)) {
    v->clip = clip;
    v->playing = false;
    v->frame = 0;
  }
}

void MixingAudioBackend::SetGain(VoiceId voice, float gain) {
  if (Voice* v = Find(voice)) v->gain = gain;
}

void MixingAudioBackend::SetPitch(VoiceId voice, float pitch) {
  if (Voice* v = Find(voice)) v->pitch = pitch;
}

void MixingAudioBackend::SetLoop(VoiceId voice, bool loop) {
  if (Voice* v = Find(voice)) v->loop = loop;
}

void MixingAudioBackend::Play(VoiceId voice) {
  Voice* v = Find(voice);
  if (!v || !v->clip || !v->clip->Load() || v->clip->samples() == 0) return;
  v->playing = true;
  v->frame = 0;
}

void MixingAudioBackend::Stop(VoiceId voice) {
  if (Voice* v = Find(voice)) {
    v->playing = false;
    v->frame = 0;
  }
}

bool MixingAudioBackend::IsPlaying(VoiceId voice) const {
  const Voice* v = Find(voice);
  return v && v->playing;
}

double MixingAudioBackend::Position(VoiceId voice) const {
  const Voice* v = Find(voice);
  return v && v->playing ? v->frame / v->clip->sampleRate() : 0.0;
}

void MixingAudioBackend::SetPosition(VoiceId voice, double seconds) {
  Voice* v = Find(voice);
  if (!v || !v->playing) return;
  // Stops at the last frame: 2 s into a clip of 44100 frames at 44100 Hz asks for 88200 and gets
  // 44099.
  v->frame = std::clamp(seconds * v->clip->sampleRate(), 0.0, static_cast<double>(v->clip->samples() - 1));
}

void MixingAudioBackend::Render(float* out, int frames) {
  std::fill(out, out + static_cast<ptrdiff_t>(frames) * kChannels, 0.0f);
  for (Voice& v : _voices) {
    if (!v.used || !v.playing) continue;
    const std::vector<float>& data = v.clip->data();
    const int channels = v.clip->channels();
    const int64_t length = v.clip->samples();
    // Clip frames per output frame; a 44100 Hz clip at pitch 1 moves on by 0.91875.
    const double step = static_cast<double>(v.clip->sampleRate()) / kSampleRate * std::max(0.0f, v.pitch);
    for (int i = 0; i < frames && v.playing; ++i) {
      const int64_t at = static_cast<int64_t>(v.frame);
      // A loop blends its last frame into its first, so the seam is smooth too; otherwise the last
      // frame is its own neighbour, which keeps the read inside the data.
      const int64_t next = at + 1 < length ? at + 1 : (v.loop ? 0 : at);
      const float t = static_cast<float>(v.frame - static_cast<double>(at));
      for (int c = 0; c < kChannels; ++c) {
        const int from = std::min(c, channels - 1);
        const float a = data[static_cast<size_t>(at * channels + from)];
        const float b = data[static_cast<size_t>(next * channels + from)];
        // At position 10.25, with 0.4 in frame 10 and 0.8 in frame 11, this adds the gain times
        // 0.5.
        out[i * kChannels + c] += v.gain * (a + (b - a) * t);
      }
      v.frame += step;
      // The remainder keeps the overshoot: a loop of 100 frames that reaches 100.5 goes on at 0.5.
      // Without looping the voice ends and adds nothing to the rest of the buffer.
      if (v.frame >= static_cast<double>(length)) {
        if (v.loop)
          v.frame = std::fmod(v.frame, static_cast<double>(length));
        else
          v.playing = false, v.frame = 0;
      }
    }
  }
}

}  // namespace engine
