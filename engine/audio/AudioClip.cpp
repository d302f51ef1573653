/*
 * Turns sound files into interleaved float samples, on demand. The content getters call Load,
 * which decodes once and keeps the result or the error in mutable members; _state decides whether
 * a file is still to be read. Decode does the reading for both Load and FromFile and touches no
 * clip, so each caller stores or reports the outcome itself.
 */
#include "engine/audio/AudioClip.h"

#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "engine/core/DataAsset.h"

#if THUDDER_SNDFILE
#include <sndfile.h>
#endif

#include <cctype>
#include <cmath>

#include "engine/audio/AudioSource.h"
#include "engine/audio/WavReader.h"
#include "engine/core/LateFiles.h"
#include "engine/core/MediaDirectory.h"
#include "engine/core/PlatformLog.h"
#include "engine/core/Result.h"
#include "engine/data/FieldVisitor.h"
#include "engine/data/TypeRegistry.h"

namespace engine {

namespace {
#if THUDDER_SNDFILE
constexpr bool kHaveSoundLibrary = true;
#else
constexpr bool kHaveSoundLibrary = false;
#endif
}  // namespace

AudioClip::AudioClip(std::string name, std::string path) : DataAsset(std::move(name)), _path(std::move(path)) {}

// Runs before the members are destroyed, so the samples still exist during this call.
AudioClip::~AudioClip() { AudioSource::ForgetClip(this); }

std::filesystem::path AudioClip::resolvedPath() const { return MediaDirectory::Resolve(_path); }

// Back to Unread, so the next question about the content decodes the new file, even after a
// failure.
void AudioClip::setPath(std::string path) {
  _path = std::move(path);
  _state = State::Unread;
  _decoded = Decoded{};
  _error.clear();
}

std::unique_ptr<AudioClip> AudioClip::Create(std::string name, std::vector<float> interleaved, int channels,
                                             int sampleRate) {
  // The channel check must come first, as the next line divides by the count. Five samples in 2
  // channels are refused; an empty list passes.
  if (channels <= 0 || channels > kMaxChannels || sampleRate <= 0) return nullptr;
  if (interleaved.size() % static_cast<size_t>(channels) != 0) return nullptr;
  auto clip = std::make_unique<AudioClip>(std::move(name));
  clip->_decoded = Decoded{std::move(interleaved), channels, sampleRate};
  clip->_state = State::Loaded;
  return clip;
}

// The path is used as given, without MediaDirectory.
Result<std::unique_ptr<AudioClip>> AudioClip::FromFile(const std::string& path) {
  Result<Decoded> decoded = Decode(path);
  if (!decoded) return Result<std::unique_ptr<AudioClip>>::Failure(decoded.error());
  auto clip = std::make_unique<AudioClip>(std::filesystem::path(path).stem().string(), path);
  clip->_decoded = std::move(*decoded);
  clip->_state = State::Loaded;
  return clip;
}

bool AudioClip::arriving() const { return _state == State::Unread && LateFiles::Awaited(resolvedPath()); }

bool AudioClip::Load() const {
  if (_state == State::Unread) {
    const std::filesystem::path path = resolvedPath();
    // The state stays Unread, so a later call tries again once the file is there.
    if (LateFiles::Awaited(path)) return false;
    Result<Decoded> decoded = Decode(path.string());
    if (decoded) {
      _decoded = std::move(*decoded);
      _error.clear();
      _state = State::Loaded;
    } else {
      // Failed lasts until setPath, so the file is not retried and the error is logged once.
      _state = State::Failed;
      _decoded = Decoded{};
      _error = decoded.error();
      PlatformLog::Error(_error);
    }
  }
  return _state == State::Loaded;
}

// 88200 floats in 2 channels are 44100 frames. The channel count is 0 while nothing is decoded.
int64_t AudioClip::samples() const {
  Load();
  return _decoded.channels ? static_cast<int64_t>(_decoded.data.size()) / _decoded.channels : 0;
}
int AudioClip::channels() const {
  Load();
  return _decoded.channels;
}
int AudioClip::sampleRate() const {
  Load();
  return _decoded.sampleRate;
}
double AudioClip::length() const {
  // samples() has to run before the rate is read, because it triggers the load that sets it.
  int64_t frames = samples();
  return _decoded.sampleRate > 0 ? static_cast<double>(frames) / _decoded.sampleRate : 0.0;
}
const std::vector<float>& AudioClip::data() const {
  Load();
  return _decoded.data;
}

Result<AudioClip::Decoded> AudioClip::Decode(const std::string& path) {
  auto fail = [&](const std::string& why) { return Result<Decoded>::Failure("Audio clip '" + path + "': " + why); };
  std::vector<float> data;
  int channels = 0, sampleRate = 0;
  // WAV files are read by our own reader everywhere: the same samples on every platform, and
  // compressed ones at their meant length (the library pads them to whole blocks, which a
  // loop would play as a gap). Other formats need the library.
  std::string extension = std::filesystem::path(path).extension().string();
  // Makes ".WAV" match as well. The unsigned cast matters because tolower is undefined for
  // negative values other than EOF.
  for (char& c : extension) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  if (extension == ".wav" || !kHaveSoundLibrary) {
    auto read = WavReader::Read(path, kMaxChannels, kMaxSeconds);
    if (!read) return fail(read.error());
    data = std::move(read.value().data);
    channels = read.value().channels;
    sampleRate = read.value().sampleRate;
  } else {
#if THUDDER_SNDFILE
    SF_INFO info{};
    SNDFILE* file = sf_open(path.c_str(), SFM_READ, &info);
    // With no file handle, the library reports the error of the failed open.
    if (!file) return fail(sf_strerror(nullptr));
    // Closes the file on every return below, failures included.
    struct Closer {
      SNDFILE* f;
      ~Closer() { sf_close(f); }
    } closer{file};

    if (info.channels <= 0 || info.channels > kMaxChannels)
      return fail("unsupported channel count " + std::to_string(info.channels));
    if (info.samplerate <= 0) return fail("invalid sample rate " + std::to_string(info.samplerate));

    // Read in blocks until the end instead of trusting the header's frame count, which some
    // formats only estimate; the length cap bounds memory whatever the header claims.
    const auto maxFrames = static_cast<int64_t>(kMaxSeconds * info.samplerate);
    const sf_count_t block = 4096;
    // Only a hint that saves reallocations; a count beyond the cap reserves nothing.
    if (info.frames > 0 && info.frames <= maxFrames)
      data.reserve(static_cast<size_t>(info.frames) * static_cast<size_t>(info.channels));
    int64_t frames = 0;
    for (;;) {
      size_t at = data.size();
      // Grows by a full block and is then trimmed to what arrived: 10000 frames come as 4096, 4096
      // and 1808, and the short block ends the loop.
      data.resize(at + static_cast<size_t>(block * info.channels));
      sf_count_t got = sf_readf_float(file, data.data() + at, block);
      // A negative count would turn into a huge size in the resize below.
      if (got < 0) got = 0;
      data.resize(at + static_cast<size_t>(got * info.channels));
      frames += got;
      if (frames > maxFrames) return fail("longer than " + std::to_string(static_cast<int>(kMaxSeconds)) + " seconds");
      if (got < block) break;
    }
    // A short block can mean the end or a read error; only this check tells them apart.
    if (sf_error(file) != SF_ERR_NO_ERROR) return fail(sf_strerror(file));
    channels = info.channels;
    sampleRate = info.samplerate;
#endif
  }
  // Float files can carry non-finite values; they would poison every mix they enter.
  for (float& v : data)
    if (!std::isfinite(v)) v = 0.0f;
  return Decoded{std::move(data), channels, sampleRate};
}

// Samples are not among the fields, so a clip made by Create, which has no path, does not carry
// its sound through them.
void AudioClip::VisitFields(FieldVisitor& v) { v.Field("path", _path); }

}  // namespace engine

ENGINE_REGISTER_TYPE(engine::AudioClip)
