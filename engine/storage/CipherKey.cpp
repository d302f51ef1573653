/*
 * Finds, reads or makes the key and vector of the text ciphers. Resolve drives the rest: it parses
 * the environment variable when set, otherwise checks and reads the key file, and when there is
 * none generates a pair and stores it before handing it out. ParseHex and AppendHex are inverses,
 * so what ToText writes parses back to the same key.
 */
#include "engine/storage/CipherKey.h"

#include <sys/stat.h>
#include <sys/types.h>

#include <array>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <string_view>

#include "engine/core/PersistentData.h"
#include "engine/core/PlatformLog.h"
#include "engine/core/Result.h"
#include "engine/storage/DataDirectoryLock.h"
#include "engine/storage/FileIO.h"
#include "engine/storage/SecureBytes.h"

namespace engine {

namespace {

// Gives -1 for a character that is no hexadecimal digit; ParseHex tests for it before combining
// two values.
int HexValue(char c) {
  if (c >= '0' && c <= '9') return c - '0';
  if (c >= 'a' && c <= 'f') return c - 'a' + 10;
  if (c >= 'A' && c <= 'F') return c - 'A' + 10;
  return -1;
}

// The length must be exactly 2 * N, which keeps the indexing below in range. A bad digit leaves
// out partly filled, so the caller must discard it on false. "a3" gives 10 * 16 + 3 = 163.
template <size_t N>
bool ParseHex(std::string_view text, std::array<std::uint8_t, N>& out) {
  if (text.size() != 2 * N) return false;
  for (size_t i = 0; i < N; ++i) {
    int hi = HexValue(text[2 * i]), lo = HexValue(text[2 * i + 1]);
    if (hi < 0 || lo < 0) return false;
    out[i] = static_cast<std::uint8_t>(hi * 16 + lo);
  }
  return true;
}

// High half first, the order ParseHex reads: 163 becomes "a3".
template <size_t N>
void AppendHex(std::string& out, const std::array<std::uint8_t, N>& bytes) {
  static const char* digits = "0123456789abcdef";
  for (auto b : bytes) {
    out.push_back(digits[b >> 4]);
    out.push_back(digits[b & 15]);
  }
}

// The result is a view into the caller's text and must not outlive it; white space alone gives an
// empty view.
std::string_view Trim(std::string_view s) {
  auto space = [](char c) { return c == ' ' || c == '\t' || c == '\r' || c == '\n'; };
  while (!s.empty() && space(s.front())) s.remove_prefix(1);
  while (!s.empty() && space(s.back())) s.remove_suffix(1);
  return s;
}

// The key file is a secret: readable by its owner only. A wider mode is used (the key is
// still the installation's), but named, with the fix.
void WarnWhenOthersMayRead(const std::filesystem::path& file, mode_t mode) {
  // The mask holds the group and other bits: 0644 leaves 044 and warns, 0600 leaves 0 and passes.
  if ((mode & 077) == 0) return;
  char text[8];
  std::snprintf(text, sizeof text, "%04o", static_cast<unsigned>(mode & 07777));
  PlatformLog::Warning("the cipher key file '" + file.string() + "' has mode " + text +
                       ", so others than its owner may read it; 'chmod 600 " + file.string() + "' makes it private");
}

// A link shows up only in a mode taken with lstat, as Resolve does.
std::string KindOf(mode_t mode) {
  if (S_ISLNK(mode)) return "a symbolic link";
  if (S_ISDIR(mode)) return "a directory";
  if (S_ISFIFO(mode)) return "a named pipe";
  if (S_ISCHR(mode) || S_ISBLK(mode)) return "a device";
  if (S_ISSOCK(mode)) return "a socket";
  return "not a regular file";
}

}  // namespace

// Every copy holds the key itself, so each wipes its own when destroyed.
CipherKey::~CipherKey() {
  SecureBytes::Wipe(_key.data(), _key.size());
  SecureBytes::Wipe(_iv.data(), _iv.size());
}

Result<CipherKey> CipherKey::Parse(std::string_view text, std::string_view source) {
  text = Trim(text);
  size_t colon = text.find(':');
  CipherKey k;
  // The npos test must come first: npos + 1 wraps to 0, and the second substr would start at the
  // beginning of the text.
  if (colon == std::string_view::npos || !ParseHex(text.substr(0, colon), k._key) ||
      !ParseHex(text.substr(colon + 1), k._iv))
    return Result<CipherKey>::Failure(
        "malformed cipher key in " + std::string(source) +
        ": expected 64 hexadecimal digits (the key), a colon and 32 hexadecimal digits (the vector)");
  return Result<CipherKey>(k);
}

std::string CipherKey::ToText() const {
  std::string out;
  // The 64 digits, the colon and 32 digits make 97 characters. Reserving them keeps the string
  // from reallocating, which would leave key digits in freed memory.
  out.reserve(2 * (_key.size() + _iv.size()) + 1);
  AppendHex(out, _key);
  out.push_back(':');
  AppendHex(out, _iv);
  return out;
}

Result<CipherKey> CipherKey::Generate() {
  CipherKey k;
  // If either fill fails the pair is dropped, so no half-random key is returned.
  if (!SecureBytes::Fill(k._key.data(), k._key.size()) || !SecureBytes::Fill(k._iv.data(), k._iv.size()))
    return Result<CipherKey>::Failure("cannot make a cipher key: the random source failed");
  return Result<CipherKey>(k);
}

Result<CipherKey> CipherKey::Resolve() {
  if (const char* env = std::getenv(kEnvironmentVariable); env && *env)
    return Parse(env, std::string("the environment variable ") + kEnvironmentVariable);

  Result<std::filesystem::path> dir = PersistentData::Ensure();
  if (!dir) return Result<CipherKey>::Failure("cannot find the cipher key: " + dir.error());
  std::filesystem::path file = *dir / kFileName;
  struct stat st {};
  // lstat looks at the name itself; stat would report a link's target and let the link pass as a
  // regular file.
  if (::lstat(file.c_str(), &st) == 0) {
    // Only a regular file of a key's size is read: nothing else is followed, waited on or
    // read whole into memory.
    std::string quoted = file.string();  // appended: GCC 12 misreports "'" + std::string&& (-Wrestrict)
    quoted.insert(quoted.begin(), '\'');
    quoted.push_back('\'');
    if (!S_ISREG(st.st_mode))
      return Result<CipherKey>::Failure("the cipher key file " + quoted + " is " + KindOf(st.st_mode) +
                                        ", not a regular file; remove it, or give the key in " + kEnvironmentVariable);
    if (static_cast<unsigned long long>(st.st_size) > kMaxFileBytes)
      return Result<CipherKey>::Failure("the cipher key file " + quoted + " holds " + std::to_string(st.st_size) +
                                        " bytes, more than a key's line of at most " + std::to_string(kMaxFileBytes) +
                                        "; it is not read");
    WarnWhenOthersMayRead(file, st.st_mode);
    // The limit is given again because the file may have grown since lstat.
    auto text = FileIO::ReadAll(file, kMaxFileBytes);
    if (!text) return Result<CipherKey>::Failure("cannot read the cipher key: " + text.error());
    auto parsed = Parse(text.value(), quoted);
    // Parse has copied the bytes into the key by now, so the text is wiped whether parsing
    // succeeded or not.
    SecureBytes::Wipe(text.value().data(), text.value().size());
    return parsed;
  }

  // A key made now but never stored would leave what it enciphers unreadable later.
  if (DataDirectoryLock::writesRefused())
    return Result<CipherKey>::Failure("cannot store a new cipher key: " + DataDirectoryLock::refusalMessage());
  auto made = Generate();
  if (!made) return made;
  std::string line = made.value().ToText() + "\n";
  // The atomic write keeps an interrupted run from leaving half a line under the key's name, which
  // later runs would reject as malformed.
  auto written = FileIO::WriteAtomic(file, line, 0600);
  // Wiped before the result is tested, so the failure path clears it too.
  SecureBytes::Wipe(line.data(), line.size());
  if (!written) return Result<CipherKey>::Failure("cannot store the new cipher key: " + written.error());
  return made;
}

}  // namespace engine
