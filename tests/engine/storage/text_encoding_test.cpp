#include <gtest/gtest.h>

#include <string>

#include "engine/storage/TextEncoding.h"

using engine::TextEncoding;
using namespace std::string_literals;

namespace {

const std::string R = "\xEF\xBF\xBD";  // U+FFFD

TEST(TextEncoding, WellFormedUtf8PassesUnchanged) {
  for (const std::string& s : {""s, "plain"s, "Grüße"s, "日本"s, "\xF0\x9F\x98\x80"s, "\xEF\xBB\xBFx"s, R}) {
    EXPECT_TRUE(TextEncoding::IsValidUtf8(s)) << s;
    EXPECT_EQ(TextEncoding::DecodeUtf8(s), s);
  }
}

TEST(TextEncoding, IllFormedSequencesBecomeReplacementCharacters) {
  struct Case {
    std::string in, out;
  };
  const Case cases[] = {
      {"a\x80z", "a" + R + "z"},                     // stray continuation byte
      {"\xC0\xAF", R + R},                           // overlong form: neither byte starts one
      {"\xE0\x80\xAF", R + R + R},                   // overlong three-byte form
      {"\xED\xA0\x80", R + R + R},                   // encoded surrogate
      {"\xF4\x90\x80\x80", R + R + R + R},           // above U+10FFFF
      {"\xF5", R},                                   // byte that starts nothing
      {"\xE6\x97", R},                               // cut short: one replacement for the prefix
      {"\xE6\x97x", R + "x"},                        // the byte that breaks it starts anew
      {"\xF0\x9F\x98", R},                           // four-byte form cut short
      {"\xE6\x97\xE6\x97\xA5", R + "\xE6\x97\xA5"},  // broken then whole
      {"\xFF\xFE", R + R},
  };
  for (const auto& c : cases) {
    EXPECT_FALSE(TextEncoding::IsValidUtf8(c.in));
    EXPECT_EQ(TextEncoding::DecodeUtf8(c.in), c.out) << c.in;
    EXPECT_EQ(TextEncoding::EncodeUtf8(c.in), c.out);
  }
}

TEST(TextEncoding, FileTextHonoursAndDropsByteOrderMarks) {
  struct Case {
    std::string bytes, text;
  };
  const Case cases[] = {
      {"plain", "plain"},
      {"\xEF\xBB\xBFplain", "plain"},
      {"\xEF\xBB\xBF", ""},
      {"\xFF\xFE"
       "a\0\xFC\0"s,
       "aü"},  // UTF-16 little-endian
      {"\xFE\xFF"
       "\0a\0\xFC"s,
       "aü"},  // UTF-16 big-endian
      {"\xFF\xFE"
       "\x3D\xD8\x00\xDE"s,
       "\xF0\x9F\x98\x80"},  // surrogate pair
      {"\xFF\xFE"
       "\x3D\xD8"
       "a\0"s,
       R + "a"},  // unpaired surrogate
      {"\xFF\xFE"
       "a\0b"s,
       "a" + R},  // odd byte left over
      {"\xFF\xFE\0\0"
       "a\0\0\0\x00\xF6\x01\0"s,
       "a\xF0\x9F\x98\x80"},  // UTF-32 little-endian
      {"\0\0\xFE\xFF"
       "\0\0\0a"s,
       "a"},                                           // UTF-32 big-endian
      {"\xEF\xBB\xBF\xEF\xBB\xBFx", "\xEF\xBB\xBFx"},  // only the first mark is dropped
  };
  for (const auto& c : cases) EXPECT_EQ(TextEncoding::DecodeFileText(c.bytes), c.text) << c.text;
}

TEST(TextEncoding, SixteenBitCodeUnits) {
  EXPECT_EQ(TextEncoding::ToUtf16("aü日"), u"aü日");
  EXPECT_EQ(TextEncoding::ToUtf16("\xF0\x9F\x98\x80"), std::u16string({0xD83D, 0xDE00}));
  EXPECT_EQ(TextEncoding::Utf16Length("a\xF0\x9F\x98\x80"), 3u);
  EXPECT_EQ(TextEncoding::ToUtf16("\x80"), std::u16string(1, 0xFFFD));

  EXPECT_EQ(TextEncoding::FromUtf16(u"aü日"), "aü日");
  EXPECT_EQ(TextEncoding::FromUtf16(std::u16string({0xD83D, 0xDE00})), "\xF0\x9F\x98\x80");
  EXPECT_EQ(TextEncoding::FromUtf16(std::u16string({0xDE00, 'a'})), R + "a");
  EXPECT_EQ(TextEncoding::FromUtf16(std::u16string({'a', 0xD83D})), "a" + R);
  EXPECT_EQ(TextEncoding::FromUtf16(std::u16string({0xD83D, 0xD83D, 0xDE00})), R + "\xF0\x9F\x98\x80");
}

}  // namespace
