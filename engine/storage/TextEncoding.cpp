/*
 * Turns UTF-8, UTF-16 and UTF-32 bytes into well-formed UTF-8, and converts between UTF-8 and
 * 16-bit units. UTF-8 input is checked in one place, NextCodePoint, and code points are written in
 * one place, AppendUtf8, so the replacement rules live in those two. File text is first matched
 * against the byte-order marks, which pick the decoder. Nothing is kept between calls; loops over
 * UTF-8 carry a position that NextCodePoint moves forward.
 */
#include "engine/storage/TextEncoding.h"

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

namespace engine {

namespace {

bool InRange(unsigned char b, unsigned char lo, unsigned char hi) { return b >= lo && b <= hi; }

std::string DecodeUtf16(std::string_view bytes, bool bigEndian) {
  std::u16string units;
  units.reserve(bytes.size() / 2);
  // An odd last byte forms no unit: the loop leaves it out, and it becomes one U+FFFD after the
  // text.
  for (size_t i = 0; i + 1 < bytes.size(); i += 2) {
    auto a = static_cast<unsigned char>(bytes[i]), b = static_cast<unsigned char>(bytes[i + 1]);
    units.push_back(static_cast<char16_t>(bigEndian ? (a << 8) | b : (b << 8) | a));
  }
  std::string out = TextEncoding::FromUtf16(units);
  if (bytes.size() % 2 != 0) TextEncoding::AppendUtf8(out, TextEncoding::kReplacement);
  return out;
}

std::string DecodeUtf32(std::string_view bytes, bool bigEndian) {
  std::string out;
  out.reserve(bytes.size());
  // Comparing i + 3 with the size avoids an unsigned underflow on inputs under four bytes. Six
  // bytes give one value from the first four and a single U+FFFD for the two left over.
  for (size_t i = 0; i + 3 < bytes.size(); i += 4) {
    uint32_t v = 0;
    for (int k = 0; k < 4; ++k) {
      auto b = static_cast<unsigned char>(bytes[i + static_cast<size_t>(k)]);
      v |= static_cast<uint32_t>(b) << (bigEndian ? 8 * (3 - k) : 8 * k);
    }
    TextEncoding::AppendUtf8(out, static_cast<char32_t>(v));
  }
  if (bytes.size() % 4 != 0) TextEncoding::AppendUtf8(out, TextEncoding::kReplacement);
  return out;
}

// substr clamps to the length of s, so an input shorter than the prefix compares unequal.
bool StartsWith(std::string_view s, std::string_view prefix) { return s.substr(0, prefix.size()) == prefix; }

}  // namespace

void TextEncoding::AppendUtf8(std::string& out, char32_t cp) {
  // Replaced before the length is chosen, so whatever the caller passes, the bytes appended are
  // well-formed.
  if ((cp >= 0xD800 && cp <= 0xDFFF) || cp > 0x10FFFF) cp = kReplacement;
  if (cp < 0x80) {
    out.push_back(static_cast<char>(cp));
  } else if (cp < 0x800) {
    out.push_back(static_cast<char>(0xC0 | (cp >> 6)));
    out.push_back(static_cast<char>(0x80 | (cp & 0x3F)));
  } else if (cp < 0x10000) {
    // U+20AC, for example, splits into 0x2, 0x02 and 0x2C and is written as E2 82 AC.
    out.push_back(static_cast<char>(0xE0 | (cp >> 12)));
    out.push_back(static_cast<char>(0x80 | ((cp >> 6) & 0x3F)));
    out.push_back(static_cast<char>(0x80 | (cp & 0x3F)));
  } else {
    out.push_back(static_cast<char>(0xF0 | (cp >> 18)));
    out.push_back(static_cast<char>(0x80 | ((cp >> 12) & 0x3F)));
    out.push_back(static_cast<char>(0x80 | ((cp >> 6) & 0x3F)));
    out.push_back(static_cast<char>(0x80 | (cp & 0x3F)));
  }
}

char32_t TextEncoding::NextCodePoint(std::string_view bytes, size_t& pos) {
  auto lead = static_cast<unsigned char>(bytes[pos]);
  if (lead < 0x80) {
    ++pos;
    return lead;
  }
  size_t need;                         // continuation bytes
  unsigned char lo = 0x80, hi = 0xBF;  // allowed range of the first continuation byte
  char32_t cp;
  // C0 and C1 are left out because they could only begin overlong two-byte forms; they fall to the
  // last branch.
  if (InRange(lead, 0xC2, 0xDF)) {
    need = 1;
    cp = lead & 0x1F;
  } else if (InRange(lead, 0xE0, 0xEF)) {
    need = 2;
    cp = lead & 0x0F;
    if (lead == 0xE0) lo = 0xA0;  // no overlong forms
    if (lead == 0xED) hi = 0x9F;  // no surrogates
  } else if (InRange(lead, 0xF0, 0xF4)) {
    need = 3;
    cp = lead & 0x07;
    if (lead == 0xF0) lo = 0x90;  // no overlong forms
    if (lead == 0xF4) hi = 0x8F;  // nothing above U+10FFFF
  } else {
    ++pos;  // a continuation byte or a byte that starts nothing
    return kReplacement;
  }
  size_t at = pos + 1;
  for (size_t k = 0; k < need; ++k, ++at) {
    if (at >= bytes.size()) {
      // Input that ends inside a sequence gives one U+FFFD for all the bytes read so far.
      pos = at;
      return kReplacement;
    }
    auto b = static_cast<unsigned char>(bytes[at]);
    if (!InRange(b, k == 0 ? lo : 0x80, k == 0 ? hi : 0xBF)) {
      // E2 82 41 gives U+FFFD and then 'A'. Even when the first continuation byte is wrong, pos
      // has moved past the lead byte, so callers' loops always progress.
      pos = at;  // the offending byte starts the next sequence
      return kReplacement;
    }
    cp = (cp << 6) | (b & 0x3F);
  }
  pos = at;
  return cp;
}

std::string TextEncoding::DecodeUtf8(std::string_view bytes) {
  if (IsValidUtf8(bytes)) return std::string(bytes);
  std::string out;
  // The spare room is only a guess: one bad byte grows to the three bytes of U+FFFD, and the
  // string reallocates if there are many.
  out.reserve(bytes.size() + 8);
  for (size_t pos = 0; pos < bytes.size();) AppendUtf8(out, NextCodePoint(bytes, pos));
  return out;
}

bool TextEncoding::IsValidUtf8(std::string_view bytes) {
  for (size_t pos = 0; pos < bytes.size();) {
    size_t before = pos;
    char32_t cp = NextCodePoint(bytes, pos);
    // A literal U+FFFD is three bytes; a replacement of an ill-formed subpart is shorter or
    // starts with another byte.
    if (cp == kReplacement && !(pos - before == 3 && static_cast<unsigned char>(bytes[before]) == 0xEF)) return false;
  }
  return true;
}

std::string TextEncoding::DecodeFileText(std::string_view bytes) {
  using namespace std::string_view_literals;
  if (StartsWith(bytes, "\xEF\xBB\xBF"sv)) return DecodeUtf8(bytes.substr(3));
  // Must be tested before the UTF-16 mark FF FE, which is the start of this one. The sv suffix
  // keeps the zero bytes in the literal; as a plain C string it would end at the first of them.
  if (StartsWith(bytes, "\xFF\xFE\x00\x00"sv)) return DecodeUtf32(bytes.substr(4), false);
  if (StartsWith(bytes, "\x00\x00\xFE\xFF"sv)) return DecodeUtf32(bytes.substr(4), true);
  if (StartsWith(bytes, "\xFF\xFE"sv)) return DecodeUtf16(bytes.substr(2), false);
  if (StartsWith(bytes, "\xFE\xFF"sv)) return DecodeUtf16(bytes.substr(2), true);
  return DecodeUtf8(bytes);
}

std::u16string TextEncoding::ToUtf16(std::string_view utf8) {
  std::u16string out;
  // Enough for any input: no sequence gives more units than it has bytes, four bytes giving two.
  out.reserve(utf8.size());
  for (size_t pos = 0; pos < utf8.size();) {
    char32_t cp = NextCodePoint(utf8, pos);
    if (cp >= 0x10000) {
      // U+1F600 leaves 0xF600: the upper ten bits, 0x3D, give D83D and the lower ten, 0x200, give
      // DE00.
      cp -= 0x10000;
      out.push_back(static_cast<char16_t>(0xD800 + (cp >> 10)));
      out.push_back(static_cast<char16_t>(0xDC00 + (cp & 0x3FF)));
    } else {
      out.push_back(static_cast<char16_t>(cp));
    }
  }
  return out;
}

std::string TextEncoding::FromUtf16(std::u16string_view units) {
  std::string out;
  out.reserve(units.size());
  for (size_t i = 0; i < units.size(); ++i) {
    char32_t u = units[i];
    if (u >= 0xD800 && u <= 0xDBFF && i + 1 < units.size() && units[i + 1] >= 0xDC00 && units[i + 1] <= 0xDFFF) {
      AppendUtf8(out, 0x10000 + ((u - 0xD800) << 10) + (units[i + 1] - 0xDC00));
      // The low surrogate was used up with the high one; without this step it would be read again
      // as a lone one.
      ++i;
    } else {
      AppendUtf8(out, u);  // a lone surrogate becomes U+FFFD
    }
  }
  return out;
}

size_t TextEncoding::Utf16Length(std::string_view utf8) {
  size_t n = 0;
  for (size_t pos = 0; pos < utf8.size();) n += NextCodePoint(utf8, pos) >= 0x10000 ? 2 : 1;
  return n;
}

}  // namespace engine
