#include "engine/storage/Base64.h"

#include <openssl/evp.h>

#include <algorithm>
#include <climits>

namespace engine {

namespace {

bool IsIgnoredSpace(char c) { return c == ' ' || c == '\t' || c == '\r' || c == '\n'; }

bool IsAlphabet(char c) {
  return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') || c == '+' ||
         c == '/';
}

std::string Describe(char c) {
  unsigned char u = static_cast<unsigned char>(c);
  if (u >= 32 && u < 127) return std::string("'") + c + "'";
  static const char* hex = "0123456789abcdef";
  return std::string("byte 0x") + hex[u >> 4] + hex[u & 15];
}

}  // namespace

std::string Base64::Encode(std::string_view bytes) {
  std::string out(EncodedLength(bytes.size()), '\0');
  // EVP_EncodeBlock writes one line without breaks plus a terminating NUL; it takes an int
  // length, so long inputs go through in chunks of whole 3-byte groups.
  constexpr size_t kChunk = (INT_MAX / 4 / 3) * 3;
  size_t in = 0, at = 0;
  std::string scratch;
  while (in < bytes.size()) {
    size_t n = std::min(kChunk, bytes.size() - in);
    scratch.resize(EncodedLength(n) + 1);
    int written = EVP_EncodeBlock(reinterpret_cast<unsigned char*>(scratch.data()),
                                  reinterpret_cast<const unsigned char*>(bytes.data() + in),
                                  static_cast<int>(n));
    out.replace(at, static_cast<size_t>(written), scratch, 0, static_cast<size_t>(written));
    at += static_cast<size_t>(written);
    in += n;
  }
  return out;
}

IoResult<std::string> Base64::Decode(std::string_view text) {
  // Validate and strip white space first, so that OpenSSL only sees well-formed groups.
  std::string clean;
  clean.reserve(text.size());
  size_t padding = 0;
  for (size_t i = 0; i < text.size(); ++i) {
    char c = text[i];
    if (IsIgnoredSpace(c)) continue;
    if (c == '=') {
      ++padding;
    } else if (!IsAlphabet(c)) {
      return IoResult<std::string>::Fail("not valid Base64: " + Describe(c) + " at offset " +
                                         std::to_string(i));
    } else if (padding > 0) {
      return IoResult<std::string>::Fail("not valid Base64: data after the '=' padding at offset " +
                                         std::to_string(i));
    }
    clean.push_back(c);
  }
  if (clean.size() % 4 != 0)
    return IoResult<std::string>::Fail("not valid Base64: " + std::to_string(clean.size()) +
                                       " characters is not a multiple of 4");
  if (padding > 2)
    return IoResult<std::string>::Fail("not valid Base64: more than two '=' padding characters");

  std::string out;
  constexpr size_t kChunk = (INT_MAX / 3 / 4) * 4;
  std::string scratch;
  for (size_t in = 0; in < clean.size();) {
    size_t n = std::min(kChunk, clean.size() - in);
    scratch.resize(n / 4 * 3);
    int written = EVP_DecodeBlock(reinterpret_cast<unsigned char*>(scratch.data()),
                                  reinterpret_cast<const unsigned char*>(clean.data() + in),
                                  static_cast<int>(n));
    if (written < 0) return IoResult<std::string>::Fail("not valid Base64");
    out.append(scratch, 0, static_cast<size_t>(written));
    in += n;
  }
  // EVP_DecodeBlock counts the padded positions as zero bytes; drop them.
  out.resize(out.size() - padding);
  return IoResult<std::string>::Ok(std::move(out));
}

}  // namespace engine
