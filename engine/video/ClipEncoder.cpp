// The native encoder (FFmpeg); the browser records its canvas instead.
#ifndef __EMSCRIPTEN__
#include "engine/video/ClipEncoder.h"

#include <fmt/format.h>
#include <algorithm>
#include <cerrno>
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <string>
#include <system_error>
#include <utility>

extern "C" {
#include <libavcodec/avcodec.h>
#include <libavformat/avformat.h>
#include <libavutil/channel_layout.h>
#include <libavutil/opt.h>
#include <libswscale/swscale.h>
}

namespace engine {

namespace {
std::string ErrorText(int code) {
  char buf[AV_ERROR_MAX_STRING_SIZE] = {};
  av_strerror(code, buf, sizeof buf);
  return buf;
}
}  // namespace

// An unfinished clip is dropped with its temporary file; after a successful Close there is nothing
// left to remove.
ClipEncoder::~ClipEncoder() { Abort(); }

// Records the message, then tears the clip down; Abort leaves _error alone, so the reason outlives
// it. A negative code adds FFmpeg's own text, while 0 means that `what` says it all. Returning
// false lets callers write `return Fail(...)`.
bool ClipEncoder::Fail(const std::string& what, int code) {
  _error = fmt::format("'{}': {}{}{}", _path.string(), what, code < 0 ? ": " : "", code < 0 ? ErrorText(code) : "");
  Abort();
  return false;
}

bool ClipEncoder::Open(const std::filesystem::path& path, const ClipFormat& format) {
  // Has to come before _temp is reassigned, since it removes the previous clip's temporary file by
  // that name.
  Abort();
  _path = path;
  _temp = path;
  _temp += ".part";
  _format = format;
  // The counters and the peak are reset here and not in Release, so they can still be read after
  // Close.
  _videoPts = _audioPts = 0;
  _pendingFrames = 0;
  _peak = 0;
  _error.clear();

  int rc = avformat_alloc_output_context2(&_out, nullptr, "webm", nullptr);
  if (rc < 0 || !_out) return Fail("cannot make a WebM container", rc);
  if (_format.reproducible) _out->flags |= AVFMT_FLAG_BITEXACT;
  // Both streams must exist before the header is written, as the header describes them. Each
  // function has already called Fail when it returns false.
  if (!OpenVideo() || (_format.sound && !OpenAudio())) return false;
  _packet = av_packet_alloc();
  if (!_packet) return Fail("out of memory", AVERROR(ENOMEM));
  // The file is created only once the encoders are open, so a missing encoder is reported before
  // anything is written to disk.
  if ((rc = avio_open(&_out->pb, _temp.c_str(), AVIO_FLAG_WRITE)) < 0)
    return Fail(fmt::format("cannot write '{}'", _temp.string()), rc);
  if ((rc = avformat_write_header(_out, nullptr)) < 0) return Fail("cannot write the header", rc);
  // From here on WriteVideo, WriteAudio and Close do their work; until then they return false.
  _headerWritten = true;
  return true;
}

bool ClipEncoder::OpenVideo() {
  const AVCodec* codec = avcodec_find_encoder_by_name(_format.videoEncoder.c_str());
  if (!codec) return Fail(fmt::format("this FFmpeg has no video encoder {}", _format.videoEncoder), 0);
  _videoStream = avformat_new_stream(_out, nullptr);
  _video = avcodec_alloc_context3(codec);
  if (!_videoStream || !_video) return Fail("out of memory", AVERROR(ENOMEM));
  _video->width = _format.width;
  _video->height = _format.height;
  _video->pix_fmt = AV_PIX_FMT_YUV420P;
  // One tick is one picture, so a picture's timestamp is simply its number.
  _video->time_base = AVRational{1, _format.framesPerSecond};
  _video->framerate = AVRational{_format.framesPerSecond, 1};
  _video->bit_rate = _format.videoBitRate;
  const bool exact = _format.reproducible;
  // A reproducible clip is short and rewinds to its one key frame.
  _video->gop_size = exact ? 1 << 20 : _format.framesPerSecond * 2;
  _video->thread_count = exact ? 1 : 2;
  if (exact) _video->flags |= AV_CODEC_FLAG_BITEXACT;
  // Such containers keep the codec's setup data in their own header; the flag only works when set
  // before avcodec_open2.
  if (_out->oformat->flags & AVFMT_GLOBALHEADER) _video->flags |= AV_CODEC_FLAG_GLOBAL_HEADER;
  // Every packet a shown frame (no hidden reference frames), so packets count frames.
  av_opt_set_int(_video->priv_data, "auto-alt-ref", 0, 0);
  av_opt_set_int(_video->priv_data, "lag-in-frames", 0, 0);
  // These private options also have to be set before the encoder is opened.
  av_opt_set(_video->priv_data, "deadline", exact ? "good" : "realtime", 0);
  av_opt_set_int(_video->priv_data, "cpu-used", exact ? 0 : 8, 0);
  if (!exact) av_opt_set_int(_video->priv_data, "row-mt", 1, 0);
  int rc = avcodec_open2(_video, codec, nullptr);
  if (rc < 0) return Fail("cannot open the video encoder " + _format.videoEncoder, rc);
  if ((rc = avcodec_parameters_from_context(_videoStream->codecpar, _video)) < 0) return Fail("video parameters", rc);
  // This is only a wish: avformat_write_header may choose another time base, which is why Drain
  // rescales each packet.
  _videoStream->time_base = _video->time_base;
  _videoStream->avg_frame_rate = _video->framerate;
  _picture = av_frame_alloc();
  if (!_picture) return Fail("out of memory", AVERROR(ENOMEM));
  _picture->format = _video->pix_fmt;
  _picture->width = _format.width;
  _picture->height = _format.height;
  if ((rc = av_frame_get_buffer(_picture, 0)) < 0) return Fail("picture buffer", rc);
  _sws =
      sws_getContext(_format.width, _format.height, _format.rgb ? AV_PIX_FMT_RGB24 : AV_PIX_FMT_RGBA, _format.width,
                     _format.height, AV_PIX_FMT_YUV420P,
                     exact ? SWS_BICUBIC | SWS_ACCURATE_RND | SWS_BITEXACT : SWS_BILINEAR, nullptr, nullptr, nullptr);
  if (!_sws) return Fail("cannot convert the pictures to YUV", 0);
  return true;
}

bool ClipEncoder::OpenAudio() {
  const AVCodec* codec = avcodec_find_encoder_by_name("libopus");
  if (!codec) return Fail("this FFmpeg has no Opus encoder (libopus)", 0);
  _audioStream = avformat_new_stream(_out, nullptr);
  _audio = avcodec_alloc_context3(codec);
  if (!_audioStream || !_audio) return Fail("out of memory", AVERROR(ENOMEM));
  _audio->sample_fmt = AV_SAMPLE_FMT_FLT;
  _audio->sample_rate = kSampleRate;
  av_channel_layout_default(&_audio->ch_layout, 2);
  _audio->bit_rate = _format.audioBitRate;
  _audio->time_base = AVRational{1, kSampleRate};
  if (_out->oformat->flags & AVFMT_GLOBALHEADER) _audio->flags |= AV_CODEC_FLAG_GLOBAL_HEADER;
  int rc = avcodec_open2(_audio, codec, nullptr);
  if (rc < 0) return Fail("cannot open the Opus encoder", rc);
  if ((rc = avcodec_parameters_from_context(_audioStream->codecpar, _audio)) < 0) return Fail("sound parameters", rc);
  _audioStream->time_base = _audio->time_base;
  _sound = av_frame_alloc();
  if (!_sound) return Fail("out of memory", AVERROR(ENOMEM));
  _sound->format = _audio->sample_fmt;
  _sound->sample_rate = kSampleRate;
  // frame_size is known only after avcodec_open2, so the frame and _pending are sized afterwards.
  _sound->nb_samples = _audio->frame_size;
  if ((rc = av_channel_layout_copy(&_sound->ch_layout, &_audio->ch_layout)) < 0) return Fail("sound layout", rc);
  if ((rc = av_frame_get_buffer(_sound, 0)) < 0) return Fail("sound buffer", rc);
  // Room for exactly one encoder frame, two floats per sample frame: a frame_size of 960 gives
  // 1920 floats.
  _pending.assign(static_cast<size_t>(_audio->frame_size) * 2, 0.0f);
  return true;
}

bool ClipEncoder::WriteVideo(const uint8_t* pixels) {
  if (!_headerWritten) return false;
  // The encoder may still hold a reference to the last picture's buffer; this gives a fresh one in
  // that case instead of overwriting it.
  int rc = av_frame_make_writable(_picture);
  if (rc < 0) return Fail("picture buffer", rc);
  const uint8_t* src[1] = {pixels};
  // Rows must be tightly packed: 540 pixels take 2160 bytes as RGBA and 1620 as RGB.
  const int stride[1] = {_format.width * (_format.rgb ? 3 : 4)};
  sws_scale(_sws, src, stride, 0, _format.height, _picture->data, _picture->linesize);
  // Time comes from the count of pictures alone, so the caller has to supply them at the format's
  // frame rate.
  _picture->pts = _videoPts++;
  if ((rc = avcodec_send_frame(_video, _picture)) < 0) return Fail("encoding a picture", rc);
  return Drain(_video, _videoStream, false);
}

// Cuts input of any length into encoder frames. With a frame size of 960 and calls of 800, the
// first call only fills _pending; the second takes 160, encodes a frame and leaves 640 waiting.
bool ClipEncoder::WriteAudio(const float* stereo, int frames) {
  if (!_headerWritten || !_audio) return false;
  const int size = _audio->frame_size;
  while (frames > 0) {
    const int take = std::min(frames, size - _pendingFrames);
    const ptrdiff_t samples = ptrdiff_t{take} * 2;
    std::copy(stereo, stereo + samples, _pending.begin() + ptrdiff_t{_pendingFrames} * 2);
    // The peak is measured on the input, before the lossy encoding.
    for (ptrdiff_t i = 0; i < samples; ++i) _peak = std::max(_peak, std::fabs(stereo[i]));
    stereo += samples;
    frames -= take;
    _pendingFrames += take;
    if (_pendingFrames == size && !EncodeAudioFrame(size)) return false;
  }
  return true;
}

// `frames` is the number of real sample frames in _pending; the encoder is given a full frame
// regardless. For a tail of 640 out of 960, the floats from 1280 on become silence.
bool ClipEncoder::EncodeAudioFrame(int frames) {
  int rc = av_frame_make_writable(_sound);
  if (rc < 0) return Fail("sound buffer", rc);
  // The last frame is filled up with silence.
  std::fill(_pending.begin() + ptrdiff_t{frames} * 2, _pending.end(), 0.0f);
  std::copy(_pending.begin(), _pending.end(), reinterpret_cast<float*>(_sound->data[0]));
  _sound->pts = _audioPts;
  // Advances by the real frames only, so audioFrames() doesn't count the silence added at the end.
  _audioPts += frames;
  _pendingFrames = 0;
  if ((rc = avcodec_send_frame(_audio, _sound)) < 0) return Fail("encoding sound", rc);
  return Drain(_audio, _audioStream, false);
}

// Moves the finished packets from one encoder to the file. It runs after each frame sent, as an
// encoder whose output isn't collected stops taking input.
bool ClipEncoder::Drain(AVCodecContext* enc, AVStream* stream, bool flushing) {
  for (;;) {
    int rc = avcodec_receive_packet(enc, _packet);
    // EAGAIN means the encoder wants more input, and EOF that a flush is complete; both are normal
    // ends.
    if (rc == AVERROR(EAGAIN) || rc == AVERROR_EOF) return true;
    if (rc < 0) return Fail(flushing ? "flushing the encoder" : "encoding", rc);
    // Encoder ticks become stream ticks: with a stream in milliseconds, picture 45 at 30 a second
    // is stamped 1500.
    av_packet_rescale_ts(_packet, enc->time_base, stream->time_base);
    _packet->stream_index = stream->index;
    // The call takes over the packet's data and leaves _packet blank, ready for the next round.
    if ((rc = av_interleaved_write_frame(_out, _packet)) < 0) return Fail("writing the file", rc);
  }
}

bool ClipEncoder::Close() {
  if (!_headerWritten) return false;
  // The partial sound frame has to go in before the flush, after which the encoder accepts no more
  // frames.
  if (_pendingFrames > 0 && !EncodeAudioFrame(_pendingFrames)) return false;
  for (auto [enc, stream] : {std::pair{_video, _videoStream}, std::pair{_audio, _audioStream}}) {
    // A silent clip has no sound encoder.
    if (!enc) continue;
    // A null frame starts the flush; the encoder then gives up the packets it was holding back.
    int rc = avcodec_send_frame(enc, nullptr);
    if (rc < 0) return Fail("flushing the encoder", rc);
    if (!Drain(enc, stream, true)) return false;
  }
  int rc = av_write_trailer(_out);
  if (rc < 0) return Fail("cannot finish the file", rc);
  // Closing writes out what is still buffered, so a full disk may only show here. It also sets pb
  // to null, which keeps Release from closing it again.
  if ((rc = avio_closep(&_out->pb)) < 0) return Fail("cannot finish the file", rc);
  std::error_code ec;
  // The rename comes last, so the final name never stands for an incomplete file.
  std::filesystem::rename(_temp, _path, ec);
  if (ec) return Fail("cannot name the file: " + ec.message(), 0);
  _temp.clear();
  Release();
  return true;
}

// Release closes the file before it is removed, since some platforms refuse to delete an open one.
// With no clip under way it does nothing.
void ClipEncoder::Abort() {
  Release();
  if (!_temp.empty()) {
    std::error_code ec;
    std::filesystem::remove(_temp, ec);
    _temp.clear();
  }
}

// Works from any stage of Open, since FFmpeg's free functions accept null pointers and most of
// them reset the pointer.
void ClipEncoder::Release() {
  if (_out) {
    // Freeing the format context doesn't close its file, so that is done first.
    if (_out->pb) avio_closep(&_out->pb);
    avformat_free_context(_out);
    _out = nullptr;
  }
  avcodec_free_context(&_video);
  avcodec_free_context(&_audio);
  av_frame_free(&_picture);
  av_frame_free(&_sound);
  av_packet_free(&_packet);
  sws_freeContext(_sws);
  _sws = nullptr;
  // The streams belong to the format context and went with it; here the pointers are only cleared.
  _videoStream = _audioStream = nullptr;
  _headerWritten = false;
}

}  // namespace engine
#endif
