#pragma once
#include <cstdint>
#include <string>
#include <string_view>

namespace engine {

// Conversions between stored bytes and text. Text is UTF-8 in a std::string; where a count
// of 16-bit code units matters (JSON \u escapes, text lengths), convert with ToUtf16.
//
// Decoding never fails: every ill-formed sequence becomes U+FFFD. For UTF-8 each maximal
// ill-formed subpart (the longest prefix of a valid sequence, or a single byte that starts
// none) is one U+FFFD; overlong forms, encoded surrogates and values above U+10FFFF are
// ill-formed. Unpaired surrogates in UTF-16 become U+FFFD.
class TextEncoding {
 public:
  static constexpr char32_t kReplacement = U'\uFFFD';

  // Bytes read as UTF-8; a leading byte-order mark is kept as the character U+FEFF.
  static std::string DecodeUtf8(std::string_view bytes);
  // Text to write as UTF-8: the same bytes when they are well-formed, ill-formed sequences
  // replaced. Never adds a byte-order mark.
  static std::string EncodeUtf8(std::string_view text) { return DecodeUtf8(text); }
  static bool IsValidUtf8(std::string_view bytes);

  // The whole content of a text file. A leading byte-order mark selects its encoding
  // (UTF-8, UTF-16 or UTF-32, little- or big-endian) and is dropped; without one the bytes
  // are UTF-8.
  static std::string DecodeFileText(std::string_view bytes);

  static std::u16string ToUtf16(std::string_view utf8);
  static std::string FromUtf16(std::u16string_view units);
  // Number of 16-bit code units of the text (after replacement of ill-formed sequences).
  static size_t Utf16Length(std::string_view utf8);

  // Appends the UTF-8 form of a code point (surrogates and values above U+10FFFF become
  // U+FFFD).
  static void AppendUtf8(std::string& out, char32_t cp);
  // Reads one code point at `pos` and advances `pos` past it, or past the ill-formed subpart
  // it replaces with U+FFFD. `pos` must be below bytes.size().
  static char32_t NextCodePoint(std::string_view bytes, size_t& pos);
};

}  // namespace engine
