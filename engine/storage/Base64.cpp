/*
 * Converts between bytes and padded Base64 text, three bytes to four characters of 6 bits each.
 * Encode fills a string sized in advance. Decode first checks the text and drops white space, then
 * turns groups of four characters into bytes, so its second loop needs no error paths.
 */
#include "engine/storage/Base64.h"

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <utility>
#include "engine/core/Result.h"

namespace engine {

namespace {

constexpr char kAlphabet[] = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+/";

// Maps an alphabet character back to its 6-bit value. Whatever matches no test comes out as 63, so
// the caller must have ruled out other characters with IsAlphabet.
int Value(char c) {
  if (c >= 'A' && c <= 'Z') return c - 'A';
  if (c >= 'a' && c <= 'z') return c - 'a' + 26;
  if (c >= '0' && c <= '9') return c - '0' + 52;
  return c == '+' ? 62 : 63;
}

bool IsIgnoredSpace(char c) { return c == ' ' || c == '\t' || c == '\r' || c == '\n'; }

bool IsAlphabet(char c) {
  return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') || c == '+' || c == '/';
}

// Control and non-ASCII bytes are given in hex, so the error message stays printable: a bell
// character reads as byte 0x07.
std::string Describe(char c) {
  unsigned char u = static_cast<unsigned char>(c);
  if (u >= 32 && u < 127) return std::string("'") + c + "'";
  static const char* hex = "0123456789abcdef";
  return std::string("byte 0x") + hex[u >> 4] + hex[u & 15];
}

}  // namespace

std::string Base64::Encode(std::string_view bytes) {
  // The prefilled '=' become the padding, as a short last group leaves its final positions
  // untouched. The single byte 'M' (77) makes the group 0x4D0000 with digits 19 and 16, hence
  // "TQ==".
  std::string out(EncodedLength(bytes.size()), '=');
  const auto* in = reinterpret_cast<const unsigned char*>(bytes.data());
  size_t at = 0;
  for (size_t i = 0; i < bytes.size(); i += 3) {
    const size_t n = std::min<size_t>(3, bytes.size() - i);
    std::uint32_t group = std::uint32_t(in[i]) << 16;
    if (n > 1) group |= std::uint32_t(in[i + 1]) << 8;
    if (n > 2) group |= in[i + 2];
    out[at] = kAlphabet[group >> 18];
    out[at + 1] = kAlphabet[(group >> 12) & 63];
    if (n > 1) out[at + 2] = kAlphabet[(group >> 6) & 63];
    if (n > 2) out[at + 3] = kAlphabet[group & 63];
    at += 4;
  }
  return out;
}

Result<std::string> Base64::Decode(std::string_view text) {
  // Validate and strip white space first, so that decoding only sees well-formed groups.
  std::string clean;
  clean.reserve(text.size());
  size_t padding = 0;
  for (size_t i = 0; i < text.size(); ++i) {
    char c = text[i];
    if (IsIgnoredSpace(c)) continue;
    if (c == '=') {
      ++padding;
    } else if (!IsAlphabet(c)) {
      return Result<std::string>::Failure("not valid Base64: " + Describe(c) + " at offset " + std::to_string(i));
    } else if (padding > 0) {
      return Result<std::string>::Failure("not valid Base64: data after the '=' padding at offset " +
                                          std::to_string(i));
    }
    clean.push_back(c);
  }
  if (clean.size() % 4 != 0)
    return Result<std::string>::Failure("not valid Base64: " + std::to_string(clean.size()) +
                                        " characters is not a multiple of 4");
  // The '=' can only stand at the end by now, so with two at most each group has two digits or
  // more, enough for the one byte the loop below writes unconditionally.
  if (padding > 2) return Result<std::string>::Failure("not valid Base64: more than two '=' padding characters");

  // Every character left is in the alphabet or trailing padding: decode groups of four,
  // the padded positions giving no bytes.
  std::string out;
  out.reserve(clean.size() / 4 * 3);
  for (size_t i = 0; i < clean.size(); i += 4) {
    std::uint32_t group = 0;
    int digits = 0;
    for (size_t k = 0; k < 4; ++k) {
      char c = clean[i + k];
      group <<= 6;
      if (c != '=') {
        group |= static_cast<std::uint32_t>(Value(c));
        ++digits;
      }
    }
    // Four digits give three bytes, three give two and two give one: "TQ==" rebuilds 0x4D0000 and
    // yields just 0x4D.
    out.push_back(static_cast<char>(group >> 16));
    if (digits > 2) out.push_back(static_cast<char>((group >> 8) & 255));
    if (digits > 3) out.push_back(static_cast<char>(group & 255));
  }
  return Result<std::string>(std::move(out));
}

}  // namespace engine
