/*
 * Keeps track of playback by clock arithmetic alone, without reading samples. Play notes the
 * clock, and Played works out from it where the voice is now, so nothing has to run between calls.
 * The playing flag may stay set after a clip has run out; IsPlaying gives the real answer, and
 * Position goes through it. A change of pitch or looping calls Rebase first.
 */
#include "engine/audio/NullAudioBackend.h"

#include <algorithm>
#include <cmath>
#include <cstddef>
#include <functional>
#include <utility>

#include "engine/audio/AudioBackend.h"
#include "engine/audio/AudioClip.h"

namespace engine {

namespace {
// Clock sums of frame steps carry rounding (ten steps of 0.1 s read 0.99999...); a voice this
// close to its end has finished.
constexpr double kEndTolerance = 1e-6;
}  // namespace

NullAudioBackend::NullAudioBackend(std::function<double()> clock) : _clock(std::move(clock)) {}

NullAudioBackend::Voice* NullAudioBackend::Find(VoiceId voice) {
  if (voice == 0 || voice > _voices.size()) return nullptr;
  Voice& v = _voices[voice - 1];
  return v.used ? &v : nullptr;
}

const NullAudioBackend::Voice* NullAudioBackend::Find(VoiceId voice) const {
  return const_cast<NullAudioBackend*>(this)->Find(voice);
}

AudioBackend::VoiceId NullAudioBackend::CreateVoice() {
  for (size_t i = 0; i < _voices.size(); ++i)
    if (!_voices[i].used) {
      _voices[i] = Voice{};
      _voices[i].used = true;
      return static_cast<VoiceId>(i + 1);
    }
  _voices.push_back(Voice{});
  _voices.back().used = true;
  return static_cast<VoiceId>(_voices.size());
}

void NullAudioBackend::DestroyVoice(VoiceId voice) {
  if (Voice* v = Find(voice)) v->used = false;
}

void NullAudioBackend::SetClip(VoiceId voice, const AudioClip* clip) {
  Voice* v = Find(voice);
  if (!v) return;
  v->playing = false;
  v->hasClip = clip != nullptr;
  // Only the length is kept, not the clip, so no pointer to it is left here.
  v->clipLength = clip ? clip->length() : 0.0;
}

void NullAudioBackend::SetGain(VoiceId voice, float gain) {
  if (Voice* v = Find(voice)) v->gain = gain;
}

void NullAudioBackend::SetPitch(VoiceId voice, float pitch) {
  Voice* v = Find(voice);
  if (!v || v->pitch == pitch) return;
  // Time already played must count at the old pitch: 2 s at pitch 1 and then 1 s at pitch 2 is 2 +
  // 1 × 2 = 4, but without this it would read 3 × 2 = 6.
  Rebase(*v);
  v->pitch = pitch;
}

void NullAudioBackend::SetLoop(VoiceId voice, bool loop) {
  Voice* v = Find(voice);
  if (!v || v->loop == loop) return;
  Rebase(*v);
  v->loop = loop;
}

void NullAudioBackend::Play(VoiceId voice) {
  Voice* v = Find(voice);
  if (!v || !v->hasClip) return;
  v->playing = true;
  v->startClock = _clock();
  v->startPosition = 0;
}

void NullAudioBackend::Stop(VoiceId voice) {
  if (Voice* v = Find(voice)) v->playing = false;
}

double NullAudioBackend::Played(const Voice& v) const {
  return v.startPosition + std::max(0.0, _clock() - v.startClock) * v.pitch;
}

void NullAudioBackend::Rebase(Voice& v) {
  if (!v.playing) return;
  double at = Played(v);
  // A finished voice is ended for good here, so turning looping on later does not revive it. The
  // length test also keeps fmod from a zero divisor.
  if (v.clipLength <= 0 || (!v.loop && at >= v.clipLength - kEndTolerance)) {
    v.playing = false;  // it ran out before this change
    return;
  }
  // A 3 s loop that has played 7 s counts on from 1 s; with looping then switched off, it ends 2 s
  // later at pitch 1.
  v.startPosition = v.loop ? std::fmod(at, v.clipLength) : at;
  v.startClock = _clock();
}

bool NullAudioBackend::IsPlaying(VoiceId voice) const {
  const Voice* v = Find(voice);
  if (!v || !v->playing) return false;
  if (v->clipLength <= 0) return false;
  return v->loop || Played(*v) < v->clipLength - kEndTolerance;
}

double NullAudioBackend::Position(VoiceId voice) const {
  if (!IsPlaying(voice)) return 0.0;
  // Find cannot give null here, since IsPlaying has just found this voice, with a length above 0.
  const Voice& v = *Find(voice);
  double at = Played(v);
  return v.loop ? std::fmod(at, v.clipLength) : at;
}

void NullAudioBackend::SetPosition(VoiceId voice, double seconds) {
  Voice* v = Find(voice);
  if (!v) return;
  // Marks a voice that has run out as ended, so moving it back does not restart it; the start
  // Rebase sets is replaced below.
  Rebase(*v);
  if (!v->playing) return;
  v->startClock = _clock();
  // At the full length a voice without looping counts as finished at once, and a looping one reads
  // 0.
  v->startPosition = std::clamp(seconds, 0.0, v->clipLength);
}

float NullAudioBackend::gain(VoiceId voice) const {
  const Voice* v = Find(voice);
  return v ? v->gain : 0.0f;
}
float NullAudioBackend::pitch(VoiceId voice) const {
  const Voice* v = Find(voice);
  return v ? v->pitch : 0.0f;
}
bool NullAudioBackend::loop(VoiceId voice) const {
  const Voice* v = Find(voice);
  return v && v->loop;
}
int NullAudioBackend::voiceCount() const {
  return static_cast<int>(std::count_if(_voices.begin(), _voices.end(), [](const Voice& v) { return v.used; }));
}

}  // namespace engine
