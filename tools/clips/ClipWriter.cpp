/*
 * Encodes RGB pictures as VP8 in WebM through FFmpeg. Open builds the converter, encoder and muxer
 * and writes the header; Write turns a picture into a YUV frame for the encoder, and Drain passes
 * finished packets to the muxer; Close flushes the encoder and writes the trailer. _headerWritten
 * marks a writer that is ready, and Write and Close refuse without it. A failed step leaves its
 * text in _error, and the FFmpeg objects stay allocated until Release runs.
 */
#include "ClipWriter.h"

#include <cerrno>
#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

extern "C" {
#include <libavcodec/avcodec.h>
#include <libavformat/avformat.h>
#include <libavutil/imgutils.h>
#include <libavutil/opt.h>
#include <libswscale/swscale.h>
}

namespace clips {

namespace {
std::string ErrorText(int code) {
  char buf[AV_ERROR_MAX_STRING_SIZE] = {};
  av_strerror(code, buf, sizeof buf);
  return buf;
}
}  // namespace

ClipWriter::~ClipWriter() { Release(); }

// Returns false so that callers can return its result directly. Only a negative code gets FFmpeg's
// text appended; 0 is for failures that have no such code.
bool ClipWriter::Fail(const std::string& what, int code) {
  _error = _path + ": " + what + (code < 0 ? ": " + ErrorText(code) : std::string());
  return false;
}

// Starting with Release lets one writer make several files in turn, or try again after failing
// halfway.
bool ClipWriter::Open(const std::string& path, const ClipFormat& format) {
  Release();
  _path = path;
  _format = format;
  _nextPts = 0;

  int rc = avformat_alloc_output_context2(&_out, nullptr, "webm", path.c_str());
  if (rc < 0 || !_out) return Fail("cannot create the WebM container", rc);
  _out->flags |= AVFMT_FLAG_BITEXACT;

  const AVCodec* codec = avcodec_find_encoder_by_name("libvpx");
  if (!codec) return Fail("this FFmpeg build has no VP8 encoder", 0);
  _stream = avformat_new_stream(_out, nullptr);
  _enc = avcodec_alloc_context3(codec);
  if (!_stream || !_enc) return Fail("out of memory", AVERROR(ENOMEM));

  _enc->width = format.width;
  _enc->height = format.height;
  _enc->pix_fmt = AV_PIX_FMT_YUV420P;
  _enc->time_base = AVRational{1, format.framesPerSecond};
  _enc->framerate = AVRational{format.framesPerSecond, 1};
  _enc->bit_rate = format.bitRate;
  _enc->gop_size = 1 << 20;  // one key frame at the start: clips are short and rewind to it
  _enc->thread_count = 1;
  _enc->flags |= AV_CODEC_FLAG_BITEXACT;
  if (_out->oformat->flags & AVFMT_GLOBALHEADER) _enc->flags |= AV_CODEC_FLAG_GLOBAL_HEADER;
  // Every packet is a shown frame (no hidden reference frames), so packets count frames.
  av_opt_set_int(_enc->priv_data, "auto-alt-ref", 0, 0);
  av_opt_set_int(_enc->priv_data, "lag-in-frames", 0, 0);
  av_opt_set(_enc->priv_data, "deadline", "good", 0);
  av_opt_set_int(_enc->priv_data, "cpu-used", 0, 0);

  if ((rc = avcodec_open2(_enc, codec, nullptr)) < 0) return Fail("cannot open the VP8 encoder", rc);
  if ((rc = avcodec_parameters_from_context(_stream->codecpar, _enc)) < 0) return Fail("codec parameters", rc);
  _stream->time_base = _enc->time_base;
  _stream->avg_frame_rate = _enc->framerate;

  _frame = av_frame_alloc();
  _packet = av_packet_alloc();
  if (!_frame || !_packet) return Fail("out of memory", AVERROR(ENOMEM));
  _frame->format = _enc->pix_fmt;
  _frame->width = format.width;
  _frame->height = format.height;
  if ((rc = av_frame_get_buffer(_frame, 0)) < 0) return Fail("frame buffer", rc);

  _sws = sws_getContext(format.width, format.height, AV_PIX_FMT_RGB24, format.width, format.height, AV_PIX_FMT_YUV420P,
                        SWS_BICUBIC | SWS_ACCURATE_RND | SWS_BITEXACT, nullptr, nullptr, nullptr);
  if (!_sws) return Fail("cannot convert RGB to YUV", 0);

  if ((rc = avio_open(&_out->pb, path.c_str(), AVIO_FLAG_WRITE)) < 0) return Fail("cannot create the file", rc);
  // The muxer may replace the stream's time base here, which is why Drain rescales every packet.
  if ((rc = avformat_write_header(_out, nullptr)) < 0) return Fail("cannot write the header", rc);
  _headerWritten = true;
  return true;
}

bool ClipWriter::Write(const std::vector<uint8_t>& rgb) {
  if (!_headerWritten) return Fail("not open", 0);
  if (rgb.size() != static_cast<size_t>(_format.width) * _format.height * 3) return Fail("frame of the wrong size", 0);
  // The encoder may still hold a reference to the previous picture's buffer. In that case the
  // frame gets a new buffer, so the conversion below doesn't overwrite the old one.
  int rc = av_frame_make_writable(_frame);
  if (rc < 0) return Fail("frame buffer", rc);
  const uint8_t* src[1] = {rgb.data()};
  const int srcStride[1] = {_format.width * 3};
  sws_scale(_sws, src, srcStride, 0, _format.height, _frame->data, _frame->linesize);
  // Counts in units of the encoder's time base: at 24 frames a second, pts 12 is half a second in.
  _frame->pts = _nextPts++;
  if ((rc = avcodec_send_frame(_enc, _frame)) < 0) return Fail("encoding a frame", rc);
  return Drain(false);
}

bool ClipWriter::Drain(bool flushing) {
  for (;;) {
    int rc = avcodec_receive_packet(_enc, _packet);
    // EAGAIN means the encoder wants another frame, EOF that flushing is complete; both are normal
    // ends.
    if (rc == AVERROR(EAGAIN) || rc == AVERROR_EOF) return true;
    if (rc < 0) return Fail(flushing ? "flushing the encoder" : "encoding a frame", rc);
    av_packet_rescale_ts(_packet, _enc->time_base, _stream->time_base);
    _packet->stream_index = _stream->index;
    // Takes over the packet's reference and leaves it blank, so _packet can be reused without an
    // unref.
    rc = av_interleaved_write_frame(_out, _packet);
    if (rc < 0) return Fail("writing a packet", rc);
  }
}

bool ClipWriter::Close() {
  if (!_headerWritten) return Fail("not open", 0);
  // A null frame starts draining. The remaining packets have to reach the muxer before the trailer
  // is written.
  int rc = avcodec_send_frame(_enc, nullptr);
  if (rc < 0) return Fail("flushing the encoder", rc);
  if (!Drain(true)) return false;
  if ((rc = av_write_trailer(_out)) < 0) return Fail("cannot finish the file", rc);
  _headerWritten = false;
  Release();
  return true;
}

// Works on a half-built writer, since each FFmpeg free call here accepts null. It writes no
// trailer; that is left to Close. _stream belongs to _out and goes with it, so its pointer is just
// cleared.
void ClipWriter::Release() {
  if (_out) {
    if (_out->pb) avio_closep(&_out->pb);
    avformat_free_context(_out);
    _out = nullptr;
  }
  avcodec_free_context(&_enc);
  av_frame_free(&_frame);
  av_packet_free(&_packet);
  sws_freeContext(_sws);
  _sws = nullptr;
  _stream = nullptr;
  _headerWritten = false;
}

}  // namespace clips
