/*
 * Reads, writes and deletes whole files in the persistent data directory, and converts between a
 * text and a binary stream holding one string. The plain text operations hand over to
 * PersistentFiles; the stream operations take only the path and the existence check from it and
 * move raw bytes through FileIO. EncodeStringStream and DecodeStringStream mirror each other, so a
 * change to the layout has to be made in both. No state is kept between calls.
 */
#include "game/Systems/LocalStorage/LocalStorageSystem.h"

#include <cstdint>
#include <system_error>

#include "engine/core/PersistentData.h"
#include "engine/data/TypeRegistry.h"
#include "engine/storage/FileIO.h"
#include "engine/storage/TextEncoding.h"
#include "game/Systems/LocalStorage/PersistentFiles.h"

namespace Orvane::Systems::LocalStorage {

using engine::Result;

namespace {

// These values are stored in files, so changing one makes existing streams unreadable. They are
// the only record types the decoder accepts.
enum RecordType : std::uint8_t {
  kHeaderRecord = 0,
  kStringRecord = 6,
  kEndRecord = 11,
};

constexpr std::int32_t kRootId = 1;
constexpr std::int32_t kHeaderId = -1;
constexpr std::int32_t kMajorVersion = 1;
constexpr std::int32_t kMinorVersion = 0;

// Serves the error messages only, so that a stream of another shape is reported by kind. Numbers
// without a label, such as 18 to 20, give null, which DescribeRecord shows as unknown.
const char* RecordName(std::uint8_t type) {
  switch (type) {
    case 0:
      return "serialization header";
    case 1:
      return "class with id";
    case 2:
      return "system class with members";
    case 3:
      return "class with members";
    case 4:
      return "system class with members and types";
    case 5:
      return "class with members and types";
    case 6:
      return "string";
    case 7:
      return "array";
    case 8:
      return "typed primitive member";
    case 9:
      return "member reference";
    case 10:
      return "null object";
    case 11:
      return "end";
    case 12:
      return "library";
    case 13:
      return "null objects (up to 256)";
    case 14:
      return "null objects";
    case 15:
      return "array of primitives";
    case 16:
      return "array of objects";
    case 17:
      return "array of strings";
    case 21:
      return "method call";
    case 22:
      return "method return";
    default:
      return nullptr;
  }
}

std::string DescribeRecord(std::uint8_t type) {
  const char* name = RecordName(type);
  return "record type " + std::to_string(type) + (name ? std::string(" (") + name + ")" : std::string(" (unknown)"));
}

// Puts the low byte first whatever the byte order of the machine. Shifting an unsigned copy keeps
// the sign out of it: 1 becomes 01 00 00 00 and -1 becomes FF FF FF FF.
void PutInt32(std::string& out, std::int32_t v) {
  auto u = static_cast<std::uint32_t>(v);
  for (int i = 0; i < 4; ++i) out.push_back(static_cast<char>((u >> (8 * i)) & 0xFF));
}

// Reads the stream front to back; every read checks that the bytes are there.
class Reader {
 public:
  // Keeps a view, not a copy, so the bytes must outlive the reader and the views that Bytes hands
  // out.
  explicit Reader(std::string_view bytes) : _bytes(bytes) {}
  size_t offset() const { return _at; }
  bool Byte(std::uint8_t& v) {
    if (_at >= _bytes.size()) return false;
    v = static_cast<std::uint8_t>(_bytes[_at++]);
    return true;
  }
  bool Int32(std::int32_t& v) {
    if (_bytes.size() - _at < 4) return false;
    std::uint32_t u = 0;
    for (int i = 0; i < 4; ++i) u |= static_cast<std::uint32_t>(static_cast<std::uint8_t>(_bytes[_at++])) << (8 * i);
    v = static_cast<std::int32_t>(u);
    return true;
  }
  bool Bytes(size_t n, std::string_view& v) {
    // The position never passes the size, so this subtraction cannot wrap, whereas adding a huge n
    // to the position could. A short read consumes nothing, which leaves offset() at the start of
    // the value that was cut.
    if (_bytes.size() - _at < n) return false;
    v = _bytes.substr(_at, n);
    _at += n;
    return true;
  }

 private:
  std::string_view _bytes;
  size_t _at = 0;
};

}  // namespace

std::string LocalStorageSystem::EncodeStringStream(std::string_view text) {
  std::string utf8 = engine::TextEncoding::EncodeUtf8(text);
  std::string out;
  // The parts around the text take at most 28 bytes for a length of up to five bytes: 17 for the
  // header, 5 before the length, 5 for the length and 1 for the end. The text "hi" gives 26 bytes
  // in all.
  out.reserve(utf8.size() + 32);
  out.push_back(static_cast<char>(kHeaderRecord));
  PutInt32(out, kRootId);
  PutInt32(out, kHeaderId);
  PutInt32(out, kMajorVersion);
  PutInt32(out, kMinorVersion);
  out.push_back(static_cast<char>(kStringRecord));
  PutInt32(out, kRootId);
  // Emits at least one byte, so an empty text gets the length 00. A length of 300 leaves 44 in its
  // low seven bits, written as AC with the high bit set, and then 2, written as 02.
  for (auto n = static_cast<std::uint64_t>(utf8.size());; n >>= 7) {
    if (n < 0x80) {
      out.push_back(static_cast<char>(n));
      break;
    }
    out.push_back(static_cast<char>((n & 0x7F) | 0x80));
  }
  out += utf8;
  out.push_back(static_cast<char>(kEndRecord));
  return out;
}

Result<std::string> LocalStorageSystem::DecodeStringStream(std::string_view bytes) {
  Reader r(bytes);
  // The offset is where reading stopped: a wrong type byte at the very start is reported at offset
  // 1, just after it, and a cut integer at its own first byte.
  auto fail = [&](const std::string& what) {
    return Result<std::string>::Failure(what + " at offset " + std::to_string(r.offset()));
  };
  auto cut = [&](const char* where) { return fail(std::string("the stream ends inside the ") + where); };

  std::uint8_t type = 0;
  if (!r.Byte(type)) return fail("the stream is empty: no serialization header");
  if (type != kHeaderRecord) return fail("expected the serialization header, found " + DescribeRecord(type));
  // The header id is read to move past it but is not compared with anything. The root id may be
  // any positive number, provided that the string record repeats it.
  std::int32_t rootId = 0, headerId = 0, major = 0, minor = 0;
  if (!r.Int32(rootId) || !r.Int32(headerId) || !r.Int32(major) || !r.Int32(minor)) return cut("serialization header");
  if (major != kMajorVersion || minor != kMinorVersion)
    return fail("unsupported stream version " + std::to_string(major) + "." + std::to_string(minor));
  if (rootId <= 0) return fail("the header names no root object (root id " + std::to_string(rootId) + ")");

  if (!r.Byte(type)) return cut("stream: no string record");
  if (type != kStringRecord) return fail("expected a string record, found " + DescribeRecord(type));
  std::int32_t objectId = 0;
  if (!r.Int32(objectId)) return cut("string record");
  if (objectId != rootId)
    return fail("the string record has object id " + std::to_string(objectId) + ", not the root id " +
                std::to_string(rootId));
  std::uint32_t length = 0;
  for (int shift = 0;; shift += 7) {
    std::uint8_t b = 0;
    if (!r.Byte(b)) return cut("string length");
    // A fifth byte may add only three bits, which caps the length at 2147483647. A continuation
    // bit also makes the byte greater than 7, so the loop ends here at the latest.
    if (shift == 28 && b > 0x07) return fail("the string length is out of range");
    length |= static_cast<std::uint32_t>(b & 0x7F) << shift;
    if (!(b & 0x80)) break;
  }
  std::string_view utf8;
  // After a failed read the offset still stands just behind the length, so the subtraction below
  // counts the text bytes that are there.
  if (!r.Bytes(length, utf8))
    return fail("the stream ends inside the string: " + std::to_string(length) + " bytes announced, " +
                std::to_string(bytes.size() - r.offset()) + " present");

  if (!r.Byte(type)) return cut("stream: no end record");
  if (type != kEndRecord) return fail("expected the end record, found " + DescribeRecord(type));
  return Result<std::string>(engine::TextEncoding::DecodeUtf8(utf8));
}

std::filesystem::path LocalStorageSystem::Path() const { return engine::PersistentData::Path(); }

Result<std::string> LocalStorageSystem::ReadFile(std::string_view fileName) const {
  return PersistentFiles::ReadText(fileName);
}

Result<void> LocalStorageSystem::WriteFile(std::string_view fileName, std::string_view content) {
  return PersistentFiles::WriteText(fileName, content);
}

bool LocalStorageSystem::FileExists(std::string_view fileName) const { return PersistentFiles::Exists(fileName); }

Result<void> LocalStorageSystem::Delete(std::string_view fileName) {
  auto path = PersistentFiles::PathOf(fileName);
  if (!path) return Result<void>::Failure(path.error());
  std::error_code ec;
  // The remove call below would also delete an empty directory, so directories are turned away
  // first.
  if (std::filesystem::is_directory(path.value(), ec))
    return Result<void>::Failure("cannot delete '" + path.value().string() + "': it is a directory");
  // For a file that does not exist this returns false without setting an error, so the call
  // succeeds. It also replaces any error left by the directory test.
  std::filesystem::remove(path.value(), ec);
  if (ec) return Result<void>::Failure("cannot delete '" + path.value().string() + "': " + ec.message());
  return Result<void>();
}

Result<void> LocalStorageSystem::WriteFileEncrypted(std::string_view fileName, std::string_view content) {
  auto path = PersistentFiles::PathOf(fileName);
  if (!path) return Result<void>::Failure(path.error());
  // Exists is true only for a regular file, so a directory of that name is refused here as well.
  if (!PersistentFiles::Exists(fileName))
    return Result<void>::Failure("cannot write '" + path.value().string() +
                                 "': the file does not exist (only an existing file is rewritten)");
  // The stream is binary and goes out as it is; the UTF-8 step of PersistentFiles::WriteText could
  // replace bytes such as the FF of the header id.
  return engine::FileIO::WriteAtomic(path.value(), EncodeStringStream(content));
}

Result<std::string> LocalStorageSystem::ReadFileEncrypted(std::string_view fileName) const {
  auto path = PersistentFiles::PathOf(fileName);
  if (!path) return Result<std::string>::Failure(path.error());
  auto bytes = engine::FileIO::ReadAll(path.value());
  if (!bytes) return bytes;
  auto text = DecodeStringStream(bytes.value());
  // The decoder knows only offsets, so the path is added here.
  if (!text) return Result<std::string>::Failure("cannot read '" + path.value().string() + "': " + text.error());
  return text;
}

}  // namespace Orvane::Systems::LocalStorage

ENGINE_REGISTER_TYPE(Orvane::Systems::LocalStorage::LocalStorageSystem)
