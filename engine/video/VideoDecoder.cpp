// The native decoder (FFmpeg); the browser build has VideoDecoderWeb.cpp.
#ifndef __EMSCRIPTEN__
#include "engine/video/VideoDecoder.h"

#include <cerrno>
#include <cstdint>
#include <string>

#include <fmt/format.h>

extern "C" {
#include <libavcodec/avcodec.h>
#include <libavformat/avformat.h>
#include <libavutil/log.h>
#include <libswscale/swscale.h>
}

#include "engine/core/PlatformLog.h"
#include "engine/core/Result.h"
#include "engine/render/RenderTexture.h"
#include "engine/video/VideoInfo.h"

namespace engine {

namespace {

std::string ErrorText(int code) {
  char buf[AV_ERROR_MAX_STRING_SIZE] = {};
  av_strerror(code, buf, sizeof buf);
  return buf;
}

// FFmpeg's own console chatter is silenced: failures reach our log with the file named.
void QuietLibraries() {
  // A function-local static is initialised once, even with several threads calling, so the level
  // is set a single time. It applies to FFmpeg's logging in the whole process.
  static const bool once = [] {
    av_log_set_level(AV_LOG_QUIET);
    return true;
  }();
  (void)once;
}

// Closes the container on whichever return Probe takes once it is open. It refers to the caller's
// pointer rather than copying it, so it sees the current value and avformat_close_input clears the
// original.
struct FormatCloser {
  AVFormatContext*& ctx;
  ~FormatCloser() {
    if (ctx) avformat_close_input(&ctx);
  }
};

// Opens the container and finds its video stream: the stream index, or why not.
Result<int> OpenContainer(const std::string& path, AVFormatContext*& ctx) {
  QuietLibraries();
  int rc = avformat_open_input(&ctx, path.c_str(), nullptr, nullptr);
  if (rc < 0) {
    ctx = nullptr;
    return Result<int>::Failure(fmt::format("cannot open '{}': {}", path, ErrorText(rc)));
  }
  int stream = av_find_best_stream(ctx, AVMEDIA_TYPE_VIDEO, -1, -1, nullptr, 0);
  // Containers that leave the picture size to the codec need a look at the first packets.
  if (stream >= 0 && ctx->streams[stream]->codecpar->width == 0) {
    avformat_find_stream_info(ctx, nullptr);
    stream = av_find_best_stream(ctx, AVMEDIA_TYPE_VIDEO, -1, -1, nullptr, 0);
  }
  if (stream < 0) {
    // From here on a failure closes the container itself and leaves ctx null, so the caller has
    // something to close only when a stream index is returned.
    avformat_close_input(&ctx);
    return Result<int>::Failure(fmt::format("'{}' has no video stream", path));
  }
  const AVCodecParameters* par = ctx->streams[stream]->codecpar;
  if (par->width <= 0 || par->height <= 0) {
    avformat_close_input(&ctx);
    return Result<int>::Failure(fmt::format("'{}' has no picture size", path));
  }
  return stream;
}

// An unset rate such as 0/0 becomes 0.0, which Probe reads as unknown; dividing it would give no
// usable number.
double Rate(AVRational r) { return r.num > 0 && r.den > 0 ? av_q2d(r) : 0.0; }

}  // namespace

VideoDecoder::VideoDecoder() = default;

VideoDecoder::~VideoDecoder() { Close(); }

bool VideoDecoder::isOpen() const { return _format != nullptr; }

Result<VideoInfo> VideoDecoder::Probe(const std::string& path) {
  AVFormatContext* ctx = nullptr;
  Result<int> opened = OpenContainer(path, ctx);
  if (!opened) return Result<VideoInfo>::Failure(opened.error());
  const int stream = *opened;
  FormatCloser closer{ctx};
  const AVStream* st = ctx->streams[stream];
  VideoInfo info;
  info.width = st->codecpar->width;
  info.height = st->codecpar->height;
  info.frameRate = Rate(st->avg_frame_rate);
  // The average rate is preferred; FFmpeg's r_frame_rate, its guess at a base rate, serves only
  // when there is no average.
  if (info.frameRate <= 0) info.frameRate = Rate(st->r_frame_rate);

  AVPacket* pkt = av_packet_alloc();
  if (!pkt) {
    return Result<VideoInfo>::Failure("out of memory");
  }
  int rc;
  while ((rc = av_read_frame(ctx, pkt)) >= 0) {
    // Packets of other streams, empty ones and those marked for discarding yield no shown picture,
    // so counting them would make the clip too long.
    if (pkt->stream_index == stream && pkt->size > 0 && !(pkt->flags & AV_PKT_FLAG_DISCARD)) ++info.frameCount;
    av_packet_unref(pkt);
  }
  av_packet_free(&pkt);
  // The loop also ends on a read error. Only a true end of file means that the count is complete,
  // so a partial one is not returned.
  if (rc != AVERROR_EOF) {
    return Result<VideoInfo>::Failure(fmt::format("cannot read '{}': {}", path, ErrorText(rc)));
  }
  if (info.frameCount == 0) {
    return Result<VideoInfo>::Failure(fmt::format("'{}' holds no video frames", path));
  }
  if (info.frameRate <= 0) {
    // No rate in the stream: spread the frames over the container's duration.
    double seconds = ctx->duration > 0 ? static_cast<double>(ctx->duration) / AV_TIME_BASE : 0.0;
    if (seconds <= 0) {
      return Result<VideoInfo>::Failure(fmt::format("'{}' gives neither a frame rate nor a duration", path));
    }
    // 120 frames over 4 seconds give 30 frames a second, and the length below then comes back as
    // 120 / 30 = 4 seconds. Both divisors are above zero by now, as the checks before have
    // returned otherwise.
    info.frameRate = static_cast<double>(info.frameCount) / seconds;
  }
  info.length = static_cast<double>(info.frameCount) / info.frameRate;
  return info;
}

Result<void> VideoDecoder::Open(const std::string& path) {
  // Lets go of the previous clip first, since the pointers below are overwritten. Each later
  // failure calls Close again, so a failed Open leaves the decoder closed and not half built.
  Close();
  Result<int> opened = OpenContainer(path, _format);
  if (!opened) return Result<void>::Failure(opened.error());
  _stream = *opened;
  const AVCodecParameters* par = _format->streams[_stream]->codecpar;
  const AVCodec* codec = avcodec_find_decoder(par->codec_id);
  if (!codec) {
    Close();
    return Result<void>::Failure(fmt::format("'{}': no decoder for its video codec", path));
  }
  _codec = avcodec_alloc_context3(codec);
  _packet = av_packet_alloc();
  _frame = av_frame_alloc();
  if (!_codec || !_packet || !_frame) {
    Close();
    return Result<void>::Failure("out of memory");
  }
  int rc = avcodec_parameters_to_context(_codec, par);
  if (rc >= 0) {
    _codec->thread_count = 1;  // small clips decode fastest on the calling thread
    rc = avcodec_open2(_codec, codec, nullptr);
  }
  if (rc < 0) {
    Close();
    return Result<void>::Failure(fmt::format("'{}': cannot start the decoder: {}", path, ErrorText(rc)));
  }
  _path = path;
  _decoded = 0;
  _draining = _ended = _warned = false;
  return {};
}

// Works from any state, including a partly finished Open: the FFmpeg free calls used here accept
// null. Those taking a pointer's address also reset it, but sws_freeContext takes the pointer
// itself, so _sws is cleared by hand.
void VideoDecoder::Close() {
  if (_format) avformat_close_input(&_format);
  avcodec_free_context(&_codec);
  av_packet_free(&_packet);
  av_frame_free(&_frame);
  sws_freeContext(_sws);
  _sws = nullptr;
  _stream = -1;
  _decoded = 0;
  _path.clear();
}

// Asks the codec for a frame before feeding it, because one packet may yield no frame yet and
// frames may come out later than their packets. Each time the codec wants more input, one packet
// is read and the loop asks again. At the end of the container the codec is drained, and _ended
// then makes further calls return false until Rewind or Open.
bool VideoDecoder::DecodeNext() {
  if (!_format || _ended) return false;
  for (;;) {
    int rc = avcodec_receive_frame(_codec, _frame);
    if (rc == 0) {
      ++_decoded;
      return true;
    }
    // EAGAIN means that the codec needs another packet. Any other code ends the stream, and so
    // does EAGAIN while draining, as there is nothing left to send.
    if (rc != AVERROR(EAGAIN) || _draining) {
      _ended = true;
      return false;
    }
    rc = av_read_frame(_format, _packet);
    if (rc < 0) {
      if (rc != AVERROR_EOF && !_warned) {
        _warned = true;
        PlatformLog::Warning(fmt::format("VideoDecoder: reading '{}' stopped early: {}", _path, ErrorText(rc)));
      }
      avcodec_send_packet(_codec, nullptr);  // hand out the frames the codec still holds
      _draining = true;
      continue;
    }
    if (_packet->stream_index == _stream) {
      rc = avcodec_send_packet(_codec, _packet);
      if (rc < 0 && rc != AVERROR(EAGAIN) && !_warned) {
        _warned = true;
        PlatformLog::Warning(fmt::format("VideoDecoder: skipped a damaged frame in '{}': {}", _path, ErrorText(rc)));
      }
    }
    // Drops the packet's data whichever stream it belongs to, so the same packet can be filled by
    // the next read.
    av_packet_unref(_packet);
  }
}

bool VideoDecoder::Rewind() {
  if (!_format) return false;
  const AVStream* st = _format->streams[_stream];
  // Streams need not begin at timestamp 0. Seeking backward from the stream's own start lands at
  // or before its first frame.
  int64_t start = st->start_time != AV_NOPTS_VALUE ? st->start_time : 0;
  if (av_seek_frame(_format, _stream, start, AVSEEK_FLAG_BACKWARD) < 0) {
    // Open takes its path by reference and calls Close, which clears _path. Without this copy it
    // would go on to open an empty path.
    const std::string path = _path;
    if (Result<void> reopened = Open(path); !reopened) {
      PlatformLog::Error(fmt::format("VideoDecoder: cannot rewind: {}", reopened.error()));
      return false;
    }
    return true;
  }
  // The codec still holds frames from before the seek, and after draining it accepts no packets
  // until it is flushed. Both flags are cleared with it, or DecodeNext would go on returning
  // false.
  avcodec_flush_buffers(_codec);
  _decoded = 0;
  _draining = _ended = false;
  return true;
}

void VideoDecoder::ConvertTo(RenderTexture& target) {
  // After a rewind _frame may still hold an old picture, so the count decides whether there is a
  // current one.
  if (!_frame || _decoded == 0 || !_frame->data[0]) return;
  // Returns the same scaler while sizes and format stay the same and replaces it when one of them
  // changes, so a resized target needs no handling of its own.
  _sws =
      sws_getCachedContext(_sws, _frame->width, _frame->height, static_cast<AVPixelFormat>(_frame->format),
                           target.width(), target.height(), AV_PIX_FMT_RGBA, SWS_BILINEAR, nullptr, nullptr, nullptr);
  if (!_sws) {
    if (!_warned) {
      _warned = true;
      PlatformLog::Warning(fmt::format("VideoDecoder: cannot convert the pictures of '{}'", _path));
    }
    return;
  }
  // RGBA is a packed format, so only the first plane is used; the other entries stay null with a
  // stride of 0.
  uint8_t* dst[4] = {target.MutablePixels().data(), nullptr, nullptr, nullptr};
  const int dstStride[4] = {static_cast<int>(target.stride()), 0, 0, 0};
  sws_scale(_sws, _frame->data, _frame->linesize, 0, _frame->height, dst, dstStride);
}

}  // namespace engine
#endif
