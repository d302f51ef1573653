/*
 * Maps voice calls onto OpenAL sources, and clips onto device buffers that voices share. Calls
 * that take a voice id go through Find, so an unknown or destroyed id does nothing or reads as not
 * playing. SetClip gets a buffer index from BufferFor and counts the voice as its user, Release
 * undoes that, and Update deletes buffers with no users whose clip object is gone. Slots in
 * _voices and _buffers are emptied in place and reused, not erased, because voice ids and
 * Voice::buffer are positions in those vectors.
 */
#include "engine/audio/OpenAlBackend.h"

#include <AL/al.h>
#include <AL/alc.h>

#include <algorithm>
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#if defined(__unix__) && !defined(__EMSCRIPTEN__)
#include <fcntl.h>
#include <unistd.h>
#endif

#include "engine/audio/AudioBackend.h"
#include "engine/audio/AudioClip.h"
#include "engine/core/Object.h"
#include "engine/core/PlatformLog.h"
#include "engine/core/Result.h"

namespace engine {

namespace {
ALCdevice* Dev(void* p) { return static_cast<ALCdevice*>(p); }
ALCcontext* Ctx(void* p) { return static_cast<ALCcontext*>(p); }

// While a device is looked for, the library and the system's sound layer below it print their
// own complaints (several lines when there is no device) to the process's error stream. The
// game says in one line what came of it, so for that call the stream goes nowhere.
class QuietErrorStream {
 public:
#if defined(__unix__) && !defined(__EMSCRIPTEN__)
  // Redirects the descriptor rather than the FILE, so output the libraries write straight to
  // descriptor 2 is caught too. It holds for the whole process: other threads' error output is
  // lost meanwhile. Text already buffered is flushed first, so it still reaches the real stream.
  QuietErrorStream() {
    const int null = ::open("/dev/null", O_WRONLY | O_CLOEXEC);
    if (null < 0) return;
    ::fflush(stderr);
    _saved = ::dup(STDERR_FILENO);
    if (_saved >= 0) ::dup2(null, STDERR_FILENO);
    ::close(null);
  }
  // Flushes before switching back, so that text buffered during the quiet time goes to /dev/null
  // and does not surface later.
  ~QuietErrorStream() {
    if (_saved < 0) return;
    ::fflush(stderr);
    ::dup2(_saved, STDERR_FILENO);
    ::close(_saved);
  }

 private:
  // Stays -1 when nothing was redirected, which leaves the destructor with nothing to restore.
  int _saved = -1;
#endif
};

// Maps -1..1 onto -32767..32767, so 2.0 is clamped to 1.0 and gives 32767. Without the clamp, a
// loud sample would not fit 16 bits.
int16_t ToPcm16(float v) {
  v = std::clamp(v, -1.0f, 1.0f);
  return static_cast<int16_t>(std::lrint(v * 32767.0f));
}
}  // namespace

Result<std::unique_ptr<OpenAlBackend>> OpenAlBackend::Open() {
  using Opened = Result<std::unique_ptr<OpenAlBackend>>;
  ALCdevice* device = nullptr;
  {
    // The inner scope ends right after the call, so the error stream is back before a failure is
    // reported.
    QuietErrorStream quiet;
    device = alcOpenDevice(nullptr);
  }
  if (!device) return Opened::Failure("no sound device could be opened");
  ALCcontext* context = alcCreateContext(device, nullptr);
  if (!context || alcMakeContextCurrent(context) != ALC_TRUE) {
    // The context may exist and still fail to become current. It has to be destroyed before its
    // device is closed.
    if (context) alcDestroyContext(context);
    alcCloseDevice(device);
    return Opened::Failure("the sound device refused a playback context");
  }
  const ALCchar* n = alcGetString(device, ALC_DEVICE_SPECIFIER);
  alGetError();
  return std::unique_ptr<OpenAlBackend>(new OpenAlBackend(device, context, n ? n : ""));
}

OpenAlBackend::OpenAlBackend(void* device, void* context, std::string deviceName)
    : _device(device), _context(context), _deviceName(std::move(deviceName)) {}

OpenAlBackend::~OpenAlBackend() {
  // Deleting sources and buffers acts on the current context, so this one is made current first.
  alcMakeContextCurrent(Ctx(_context));
  for (Voice& v : _voices)
    if (v.source) {
      alSourceStop(v.source);
      alDeleteSources(1, &v.source);
    }
  // OpenAL refuses to delete a buffer that a source still holds, so the buffers go after the
  // sources.
  for (Buffer& b : _buffers)
    if (b.buffer) alDeleteBuffers(1, &b.buffer);
  alcMakeContextCurrent(nullptr);
  alcDestroyContext(Ctx(_context));
  alcCloseDevice(Dev(_device));
}

// Ids are slot number plus one, which leaves 0 free to mean "no voice". The pointer is good only
// until CreateVoice grows _voices.
OpenAlBackend::Voice* OpenAlBackend::Find(VoiceId voice) {
  if (voice == 0 || voice > _voices.size()) return nullptr;
  Voice& v = _voices[voice - 1];
  return v.source ? &v : nullptr;
}

const OpenAlBackend::Voice* OpenAlBackend::Find(VoiceId voice) const {
  return const_cast<OpenAlBackend*>(this)->Find(voice);
}

AudioBackend::VoiceId OpenAlBackend::CreateVoice() {
  // OpenAL keeps an error until it is read. Reading it here makes the check below speak for
  // alGenSources alone.
  alGetError();
  ALuint source = 0;
  alGenSources(1, &source);
  if (alGetError() != AL_NO_ERROR || source == 0) return 0;  // the device's sources are used up
  // At the listener and independent of it: no panning, no distance attenuation.
  alSourcei(source, AL_SOURCE_RELATIVE, AL_TRUE);
  alSource3f(source, AL_POSITION, 0.0f, 0.0f, 0.0f);
  alSourcef(source, AL_ROLLOFF_FACTOR, 0.0f);
  // The first free slot is taken again, so the id of a destroyed voice can later name a new one.
  // With slots 1 and 3 in use, the next voice gets id 2.
  for (size_t i = 0; i < _voices.size(); ++i)
    if (!_voices[i].source) {
      _voices[i] = Voice{source, -1};
      return static_cast<VoiceId>(i + 1);
    }
  _voices.push_back(Voice{source, -1});
  return static_cast<VoiceId>(_voices.size());
}

// Stops first, because OpenAL does not let the buffer of a playing source be changed. Lowering the
// user count is what lets Update delete the buffer later; it is not deleted here, so setting the
// same clip again needs no new upload.
void OpenAlBackend::Release(Voice& v) {
  alSourceStop(v.source);
  alSourcei(v.source, AL_BUFFER, 0);
  if (v.buffer >= 0) --_buffers[static_cast<size_t>(v.buffer)].users;
  v.buffer = -1;
}

void OpenAlBackend::DestroyVoice(VoiceId voice) {
  Voice* v = Find(voice);
  if (!v) return;
  Release(*v);
  alDeleteSources(1, &v->source);
  v->source = 0;
}

// Clips are matched by object id, so voices with the same clip share one upload. A new entry
// starts with no users; SetClip does the counting.
int OpenAlBackend::BufferFor(const AudioClip& clip) {
  for (size_t i = 0; i < _buffers.size(); ++i)
    if (_buffers[i].buffer && _buffers[i].clip == clip.id()) return static_cast<int>(i);

  // Upload as 16-bit PCM, which every device takes; more than two channels fold to stereo.
  const int inChannels = clip.channels();
  const int outChannels = inChannels == 1 ? 1 : 2;
  const auto frames = static_cast<size_t>(clip.samples());
  const std::vector<float>& in = clip.data();
  std::vector<int16_t> pcm(frames * static_cast<size_t>(outChannels));
  for (size_t f = 0; f < frames; ++f) {
    const float* frame = in.data() + f * static_cast<size_t>(inChannels);
    if (inChannels <= 2) {
      for (int c = 0; c < outChannels; ++c) pcm[f * outChannels + c] = ToPcm16(frame[c]);
    } else {
      float l = 0, r = 0;
      for (int c = 0; c < inChannels; ++c) (c % 2 == 0 ? l : r) += frame[c];
      // Even channels are summed into the left, odd ones into the right, then scaled back to the
      // level of one channel. With 6 channels each side sums three, and 2/6 makes that their
      // average.
      float scale = 2.0f / static_cast<float>(inChannels);
      pcm[f * 2] = ToPcm16(l * scale);
      pcm[f * 2 + 1] = ToPcm16(r * scale);
    }
  }
  alGetError();
  ALuint buffer = 0;
  alGenBuffers(1, &buffer);
  if (alGetError() != AL_NO_ERROR) {
    PlatformLog::Error("Audio: no device buffer for clip '" + clip.name() + "'");
    return -1;
  }
  alBufferData(buffer, outChannels == 1 ? AL_FORMAT_MONO16 : AL_FORMAT_STEREO16, pcm.data(),
               static_cast<ALsizei>(pcm.size() * sizeof(int16_t)), clip.sampleRate());
  if (alGetError() != AL_NO_ERROR) {
    PlatformLog::Error("Audio: the device refused clip '" + clip.name() + "'");
    alDeleteBuffers(1, &buffer);
    return -1;
  }
  // Fills a slot that Update emptied before growing the vector, so the indexes held by voices do
  // not move.
  for (size_t i = 0; i < _buffers.size(); ++i)
    if (!_buffers[i].buffer) {
      _buffers[i] = Buffer{clip.id(), buffer, 0};
      return static_cast<int>(i);
    }
  _buffers.push_back(Buffer{clip.id(), buffer, 0});
  return static_cast<int>(_buffers.size() - 1);
}

void OpenAlBackend::SetClip(VoiceId voice, const AudioClip* clip) {
  Voice* v = Find(voice);
  if (!v) return;
  // The old clip is dropped whatever follows. After a null, empty or refused clip the voice has no
  // buffer, and Play ignores it.
  Release(*v);
  if (!clip || clip->samples() == 0) return;
  int index = BufferFor(*clip);
  if (index < 0) return;
  // BufferFor may have grown _buffers, never _voices: `v` is still valid.
  alSourcei(v->source, AL_BUFFER, static_cast<ALint>(_buffers[static_cast<size_t>(index)].buffer));
  v->buffer = index;
  ++_buffers[static_cast<size_t>(index)].users;
}

void OpenAlBackend::SetGain(VoiceId voice, float gain) {
  if (Voice* v = Find(voice)) alSourcef(v->source, AL_GAIN, gain);
}

void OpenAlBackend::SetPitch(VoiceId voice, float pitch) {
  if (Voice* v = Find(voice)) alSourcef(v->source, AL_PITCH, pitch);
}

void OpenAlBackend::SetLoop(VoiceId voice, bool loop) {
  if (Voice* v = Find(voice)) alSourcei(v->source, AL_LOOPING, loop ? AL_TRUE : AL_FALSE);
}

void OpenAlBackend::Play(VoiceId voice) {
  Voice* v = Find(voice);
  if (!v || v->buffer < 0) return;
  // Rewinding first makes a restart of a playing voice explicit: it starts from the top.
  alSourceRewind(v->source);
  alSourcePlay(v->source);
}

void OpenAlBackend::SetPaused(bool paused) {
  if (paused) {
    for (Voice& v : _voices) {
      if (!v.source) continue;
      ALint state = AL_STOPPED;
      alGetSourcei(v.source, AL_SOURCE_STATE, &state);
      // Only sources playing now are noted, so a voice that was stopped stays silent on resume,
      // and a second SetPaused(true) adds nothing twice.
      if (state != AL_PLAYING) continue;
      alSourcePause(v.source);
      _paused.push_back(v.source);
    }
  } else {
    for (unsigned int source : _paused) {
      ALint state = AL_STOPPED;
      alGetSourcei(source, AL_SOURCE_STATE, &state);
      // A voice stopped or restarted during the pause is no longer AL_PAUSED and is left alone.
      // For a source deleted meanwhile the query fails and `state` keeps its AL_STOPPED.
      if (state == AL_PAUSED) alSourcePlay(source);
    }
    _paused.clear();
  }
}

void OpenAlBackend::Stop(VoiceId voice) {
  if (Voice* v = Find(voice)) alSourceStop(v->source);
}

bool OpenAlBackend::IsPlaying(VoiceId voice) const {
  const Voice* v = Find(voice);
  if (!v) return false;
  ALint state = AL_STOPPED;
  alGetSourcei(v->source, AL_SOURCE_STATE, &state);
  // A source held by SetPaused reports AL_PAUSED and so counts as not playing, which also makes
  // Position return 0 for it.
  return state == AL_PLAYING;
}

double OpenAlBackend::Position(VoiceId voice) const {
  if (!IsPlaying(voice)) return 0.0;
  ALfloat seconds = 0;
  // Find cannot return null here, since IsPlaying has already found the voice.
  alGetSourcef(Find(voice)->source, AL_SEC_OFFSET, &seconds);
  return seconds;
}

void OpenAlBackend::SetPosition(VoiceId voice, double seconds) {
  Voice* v = Find(voice);
  if (!v || v->buffer < 0 || !IsPlaying(voice)) return;
  alSourcef(v->source, AL_SEC_OFFSET, static_cast<ALfloat>(std::max(0.0, seconds)));
  alGetError();  // an offset past the end is refused; the voice plays on where it was
}

void OpenAlBackend::Update() {
  // Release device buffers of clips that are gone once no voice plays them any more.
  for (Buffer& b : _buffers)
    if (b.buffer && b.users == 0 && !Object::Find(b.clip)) {
      alDeleteBuffers(1, &b.buffer);
      b = Buffer{};
    }
}

}  // namespace engine
