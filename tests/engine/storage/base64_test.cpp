/*
 * Tests Base64 encoding and its strict decoding: fixed vectors in both directions, a long input,
 * white space, malformed text with the reason its error must name, and random bytes compared with
 * OpenSSL's EVP_EncodeBlock.
 */
#include <gtest/gtest.h>
#include <openssl/evp.h>

#include <random>

#include <string>

#include "engine/storage/Base64.h"

using engine::Base64;

namespace {

// Raw bytes with their Base64 form. Bytes that contain zeros need the std::string constructor with
// a length, or the literal would end at the first zero.
struct Vector {
  std::string bytes, text;
};

// The test vectors of the Base64 standard, plus bytes that use '+' and '/'.
const Vector kVectors[] = {
    {"", ""},
    {"f", "Zg=="},
    {"fo", "Zm8="},
    {"foo", "Zm9v"},
    {"foob", "Zm9vYg=="},
    {"fooba", "Zm9vYmE="},
    {"foobar", "Zm9vYmFy"},
    {std::string("\xfb\xff\xbf", 3), "+/+/"},
    {std::string("\0\0\0\0", 4), "AAAAAA=="},
};

TEST(Base64, KnownAnswersBothWays) {
  for (const auto& v : kVectors) {
    EXPECT_EQ(Base64::Encode(v.bytes), v.text);
    EXPECT_EQ(Base64::EncodedLength(v.bytes.size()), v.text.size());
    auto back = Base64::Decode(v.text);
    ASSERT_TRUE(back.ok()) << v.text << ": " << back.error();
    EXPECT_EQ(back.value(), v.bytes) << v.text;
  }
}

TEST(Base64, LongInputHasNoLineBreaks) {
  std::string bytes(1000, '\x5a');
  std::string text = Base64::Encode(bytes);
  // 1000 bytes make 333 full groups of three and one byte left over, so 334 groups of four
  // characters: 1336.
  EXPECT_EQ(text.size(), 1336u);
  EXPECT_EQ(text.find_first_of("\r\n"), std::string::npos);
  EXPECT_EQ(Base64::Decode(text).value(), bytes);
}

TEST(Base64, WhiteSpaceIsIgnoredAnywhere) {
  // White space may split a group of four and even stand before the '='; without it the text reads
  // Zm9vYmE=.
  auto r = Base64::Decode(" Zm9v\r\nYmE\t=\n");
  ASSERT_TRUE(r.ok()) << r.error();
  EXPECT_EQ(r.value(), "fooba");
  // Text of nothing but white space counts as empty input and succeeds.
  EXPECT_EQ(Base64::Decode(" \n ").value(), "");
}

TEST(Base64, MalformedTextFailsWithReason) {
  struct Case {
    const char* text;
    const char* reason;
  };
  // Offsets count from 0, so the '!' after four good characters is at 4. The texts with three or
  // four '=' have a valid length and must be refused for their padding.
  const Case cases[] = {
      {"Zm9v!", "'!' at offset 4"},     {"Zm9-", "'-' at offset 3"},  // URL-safe alphabet is not accepted
      {"Zm9vY", "not a multiple of 4"}, {"Zm=v", "after the '=' padding"}, {"Z===", "more than two"},
      {"====", "more than two"},        {"Zm9v\x01", "byte 0x01"},
  };
  for (const auto& c : cases) {
    auto r = Base64::Decode(c.text);
    ASSERT_FALSE(r.ok()) << c.text;
    EXPECT_NE(r.error().find(c.reason), std::string::npos) << c.text << " -> " << r.error();
  }
}

// Our encoder against the system crypto library's.
TEST(Base64, MatchesTheSystemLibraryOnRandomBytes) {
  std::mt19937 rng(64);
  for (int round = 0; round < 200; ++round) {
    std::string bytes(static_cast<size_t>(rng() % 100), '\0');
    for (auto& c : bytes) c = static_cast<char>(rng() & 0xff);
    // EVP_EncodeBlock writes a zero byte after the text, hence the extra place. Its return value
    // leaves that byte out, so the resize below drops it again.
    std::string theirs(engine::Base64::EncodedLength(bytes.size()) + 1, '\0');
    int n = EVP_EncodeBlock(reinterpret_cast<unsigned char*>(theirs.data()),
                            reinterpret_cast<const unsigned char*>(bytes.data()), static_cast<int>(bytes.size()));
    theirs.resize(static_cast<size_t>(n));
    ASSERT_EQ(engine::Base64::Encode(bytes), theirs) << "round " << round;
    ASSERT_EQ(engine::Base64::Decode(theirs).value(), bytes) << "round " << round;
  }
}

}  // namespace
