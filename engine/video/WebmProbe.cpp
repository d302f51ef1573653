#include "engine/video/WebmProbe.h"

#include <algorithm>
#include <cstdint>
#include <cstring>
#include <numeric>
#include <string>
#include <string_view>
#include <utility>
#include <vector>
#include "engine/core/Result.h"
#include "engine/video/VideoInfo.h"

namespace engine {

namespace {

// Element ids (with their length marker bits, as they appear in the file).
constexpr uint32_t kEbmlHeader = 0x1A45DFA3;
constexpr uint32_t kSegment = 0x18538067;
constexpr uint32_t kInfo = 0x1549A966;
constexpr uint32_t kTimecodeScale = 0x2AD7B1;
constexpr uint32_t kDuration = 0x4489;
constexpr uint32_t kTracks = 0x1654AE6B;
constexpr uint32_t kTrackEntry = 0xAE;
constexpr uint32_t kTrackNumber = 0xD7;
constexpr uint32_t kTrackType = 0x83;
constexpr uint32_t kDefaultDuration = 0x23E383;
constexpr uint32_t kVideo = 0xE0;
constexpr uint32_t kPixelWidth = 0xB0;
constexpr uint32_t kPixelHeight = 0xBA;
constexpr uint32_t kCluster = 0x1F43B675;
constexpr uint32_t kSimpleBlock = 0xA3;
constexpr uint32_t kBlockGroup = 0xA0;
constexpr uint32_t kBlock = 0xA1;
constexpr uint64_t kVideoTrack = 1;

// Elements that sit directly in the segment: one of them ends a cluster of unknown size.
bool IsSegmentChild(uint32_t id) {
  switch (id) {
    case kCluster:
    case kInfo:
    case kTracks:
    case 0x114D9B74 /* seek head */:
    case 0x1C53BB6B /* cues */:
    case 0x1254C367 /* tags */:
    case 0x1043A770 /* chapters */:
    case 0x1941A469 /* attachments */:
      return true;
    default:
      return false;
  }
}

// One element: its id and where its data lies. `unknown`: the size field says "up to the end
// of the parent", as streamed files write it for segments and clusters.
struct Element {
  uint32_t id = 0;
  size_t data = 0;
  size_t end = 0;
  bool unknown = false;
  bool cut = false;  // the data runs past the end of the file
};

class Cursor {
 public:
  explicit Cursor(std::string_view bytes) : _bytes(bytes) {}

  // A variable-length number of 1 to `maxLength` bytes; its length comes from its first byte's
  // leading zeros. With `keepMarker` the length bit stays in (element ids keep it).
  bool VarInt(size_t& pos, size_t end, int maxLength, bool keepMarker, uint64_t& value, bool& allOnes) const {
    if (pos >= end) return false;
    const auto first = static_cast<uint8_t>(_bytes[pos]);
    int length = 1;
    while (length <= maxLength && !(first & (0x80 >> (length - 1)))) ++length;
    if (length > maxLength || pos + length > end) return false;
    value = keepMarker ? first : (first & (0xFF >> length));
    bool ones = (value == (0xFFu >> length));
    for (int i = 1; i < length; ++i) {
      const auto b = static_cast<uint8_t>(_bytes[pos + i]);
      value = (value << 8) | b;
      ones = ones && b == 0xFF;
    }
    allOnes = ones;
    pos += length;
    return true;
  }

  // The element starting at `pos` inside [pos, end); false when its header does not fit.
  bool Next(size_t& pos, size_t end, Element& e) const {
    uint64_t id = 0, size = 0;
    bool ones = false, unknown = false;
    if (!VarInt(pos, end, 4, true, id, ones) || !VarInt(pos, end, 8, false, size, unknown)) return false;
    e.id = static_cast<uint32_t>(id);
    e.data = pos;
    e.unknown = unknown;
    e.cut = !unknown && size > end - pos;
    e.end = unknown || e.cut ? end : pos + static_cast<size_t>(size);
    return true;
  }

  uint64_t Unsigned(const Element& e) const {
    uint64_t v = 0;
    for (size_t i = e.data; i < e.end && i < e.data + 8; ++i) v = (v << 8) | static_cast<uint8_t>(_bytes[i]);
    return v;
  }

  double Float(const Element& e) const {
    const size_t size = e.end - e.data;
    uint64_t bits = Unsigned(e);
    if (size == 4) {
      auto narrow = static_cast<uint32_t>(bits);
      float f;
      std::memcpy(&f, &narrow, sizeof f);
      return f;
    }
    if (size != 8) return 0;
    double d;
    std::memcpy(&d, &bits, sizeof d);
    return d;
  }

  uint8_t Byte(size_t pos) const { return static_cast<uint8_t>(_bytes[pos]); }

 private:
  std::string_view _bytes;
};

struct Track {
  uint64_t number = 0;
  uint64_t type = 0;
  uint64_t frameDuration = 0;  // nanoseconds
  int width = 0;
  int height = 0;
};

struct Contents {
  std::vector<Track> tracks;
  std::vector<std::pair<uint64_t, int64_t>> frames;  // track number, frames in its blocks
  uint64_t timecodeScale = 1000000;                  // nanoseconds per timecode unit
  double duration = 0;                               // in timecode units
};

void ReadInfo(const Cursor& in, const Element& info, Contents& out) {
  Element e;
  for (size_t pos = info.data; pos < info.end && in.Next(pos, info.end, e); pos = e.end) {
    if (e.cut) return;
    if (e.id == kTimecodeScale) out.timecodeScale = in.Unsigned(e);
    if (e.id == kDuration) out.duration = in.Float(e);
  }
}

void ReadTracks(const Cursor& in, const Element& tracks, Contents& out) {
  Element entry;
  for (size_t pos = tracks.data; pos < tracks.end && in.Next(pos, tracks.end, entry); pos = entry.end) {
    if (entry.id != kTrackEntry || entry.cut) continue;
    Track t;
    Element e;
    for (size_t p = entry.data; p < entry.end && in.Next(p, entry.end, e); p = e.end) {
      if (e.cut) break;
      if (e.id == kTrackNumber) t.number = in.Unsigned(e);
      if (e.id == kTrackType) t.type = in.Unsigned(e);
      if (e.id == kDefaultDuration) t.frameDuration = in.Unsigned(e);
      if (e.id != kVideo) continue;
      Element v;
      for (size_t q = e.data; q < e.end && in.Next(q, e.end, v); q = v.end) {
        if (v.id == kPixelWidth && !v.cut) t.width = static_cast<int>(in.Unsigned(v));
        if (v.id == kPixelHeight && !v.cut) t.height = static_cast<int>(in.Unsigned(v));
      }
    }
    out.tracks.push_back(t);
  }
}

// A whole block: its track and the frames it carries (laced blocks carry several).
void CountBlock(const Cursor& in, const Element& block, Contents& out) {
  if (block.cut) return;
  size_t pos = block.data;
  uint64_t track = 0;
  bool ones = false;
  if (!in.VarInt(pos, block.end, 8, false, track, ones) || pos + 3 > block.end) return;
  const uint8_t flags = in.Byte(pos + 2);
  pos += 3;
  int64_t frames = 1;
  if ((flags >> 1) & 3) {
    if (pos >= block.end) return;
    frames = int64_t{in.Byte(pos)} + 1;
  }
  for (auto& [number, count] : out.frames)
    if (number == track) {
      count += frames;
      return;
    }
  out.frames.emplace_back(track, frames);
}

// Returns where the cluster ends: at its size, or for one of unknown size at the next
// element that belongs to the segment.
size_t ReadCluster(const Cursor& in, const Element& cluster, Contents& out) {
  Element e;
  size_t pos = cluster.data;
  while (pos < cluster.end) {
    const size_t start = pos;
    if (!in.Next(pos, cluster.end, e)) return cluster.end;
    if (cluster.unknown && IsSegmentChild(e.id)) return start;
    if (e.id == kSimpleBlock) CountBlock(in, e, out);
    if (e.id == kBlockGroup) {
      Element b;
      for (size_t p = e.data; p < e.end && in.Next(p, e.end, b); p = b.end)
        if (b.id == kBlock) CountBlock(in, b, out);
    }
    if (e.unknown) return cluster.end;  // nothing inside a cluster has an open size
    pos = e.end;
  }
  return cluster.end;
}

// The fraction nearest `num / den` whose terms do not exceed `max`: the convergents of the
// continued fraction until the next one is too large, then the largest semiconvergent that
// fits if it lies nearer. The container reader of the native build gives rates this way.
std::pair<int64_t, int64_t> NearestFraction(int64_t num, int64_t den, int64_t max) {
  if (const int64_t g = std::gcd(num, den); g > 1) {
    num /= g;
    den /= g;
  }
  if (num <= max && den <= max) return {num, den};
  int64_t p0 = 0, q0 = 1, p1 = 1, q1 = 0;
  while (den) {
    const int64_t a = num / den, rest = num - den * a;
    const int64_t p2 = a * p1 + p0, q2 = a * q1 + q0;
    if (p2 > max || q2 > max) {
      int64_t k = a;
      if (p1) k = (max - p0) / p1;
      if (q1) k = std::min(k, (max - q0) / q1);
      if (den * (2 * k * q1 + q0) > num * q1) return {k * p1 + p0, k * q1 + q0};
      return {p1, q1};
    }
    p0 = p1, q0 = q1, p1 = p2, q1 = q2;
    num = den;
    den = rest;
  }
  return {p1, q1};
}

}  // namespace

Result<VideoInfo> WebmProbe::Read(std::string_view bytes) {
  Cursor in(bytes);
  Element e;
  size_t pos = 0;
  if (!in.Next(pos, bytes.size(), e) || e.id != kEbmlHeader) {
    return Result<VideoInfo>::Failure("not a WebM file");
  }
  pos = e.end;
  Contents contents;
  bool segment = false;
  while (pos < bytes.size() && in.Next(pos, bytes.size(), e)) {
    if (e.id != kSegment) {
      pos = e.end;
      continue;
    }
    segment = true;
    Element child;
    for (size_t p = e.data; p < e.end && in.Next(p, e.end, child);) {
      if (child.id == kInfo) ReadInfo(in, child, contents);
      if (child.id == kTracks) ReadTracks(in, child, contents);
      p = child.id == kCluster ? ReadCluster(in, child, contents) : child.end;
    }
    break;
  }
  if (!segment) {
    return Result<VideoInfo>::Failure("not a WebM file (no segment)");
  }
  const Track* video = nullptr;
  for (const Track& t : contents.tracks)
    if (t.type == kVideoTrack) {
      video = &t;
      break;
    }
  if (!video) {
    return Result<VideoInfo>::Failure("no video stream");
  }
  if (video->width <= 0 || video->height <= 0) {
    return Result<VideoInfo>::Failure("no picture size");
  }
  VideoInfo out;
  out.width = video->width;
  out.height = video->height;
  for (const auto& [number, count] : contents.frames)
    if (number == video->number) out.frameCount = count;
  if (out.frameCount == 0) {
    return Result<VideoInfo>::Failure("holds no video frames");
  }
  if (video->frameDuration > 0) {
    auto [num, den] = NearestFraction(1000000000, static_cast<int64_t>(video->frameDuration), 30000);
    out.frameRate = static_cast<double>(num) / static_cast<double>(den);
  } else {
    // No frame duration: the frames spread over the segment's duration (whole microseconds).
    auto micros = static_cast<int64_t>(contents.duration * static_cast<double>(contents.timecodeScale) * 1000 / 1e6);
    double seconds = static_cast<double>(micros) / 1e6;
    if (seconds <= 0) {
      return Result<VideoInfo>::Failure("gives neither a frame rate nor a duration");
    }
    out.frameRate = static_cast<double>(out.frameCount) / seconds;
  }
  out.length = static_cast<double>(out.frameCount) / out.frameRate;
  return out;
}

}  // namespace engine
