/*
 * Tests AesCbcTransform with one fixed key and initialisation vector: a published example, output
 * lengths around the block boundaries, repeated runs, and the errors for ciphertext that cannot be
 * read. Enc and Dec each build a new transform over the same pair, so what one writes the other
 * can read back.
 */
#include <gtest/gtest.h>

#include <string>

#include "engine/storage/AesCbcTransform.h"
#include "tests/engine/storage/storage_test_support.h"

using engine::AesCbcTransform;
using storage_test::FromHex;
using storage_test::ToHex;

namespace {

// The AES-256 CBC example of the block-cipher modes recommendation (four blocks).
AesCbcTransform::Key NistKey() {
  AesCbcTransform::Key k;
  std::string b = FromHex("603deb1015ca71be2b73aef0857d77811f352c073b6108d72d9810a30914dff4");
  std::copy(b.begin(), b.end(), k.begin());
  return k;
}
AesCbcTransform::Iv NistIv() {
  AesCbcTransform::Iv v;
  // Gives the bytes 00 to 0f in order, the vector that belongs to the published example.
  for (size_t i = 0; i < v.size(); ++i) v[i] = static_cast<uint8_t>(i);
  return v;
}

const char* kNistPlain =
    "6bc1bee22e409f96e93d7e117393172aae2d8a571e03ac9c9eb76fac45af8e51"
    "30c81c46a35ce411e5fbc1191a0a52eff69f2445df4f9b17ad2b417be66c3710";
// The four published cipher blocks, then the block of PKCS#7 padding that follows them.
const char* kNistCipherPadded =
    "f58c4c04d6e5f1ba779eabfb5f7bfbd69cfc4e967edb808d679f777bc6702c7d"
    "39f23369a9d9bacfa530e26304231461b2eb05e2c39be9fcda6c19078c6a9d1b"
    "3f461796d6b0d6b2e0c2a72b4d80e644";

AesCbcTransform Enc() { return {AesCbcTransform::Direction::Encrypt, NistKey(), NistIv()}; }
AesCbcTransform Dec() { return {AesCbcTransform::Direction::Decrypt, NistKey(), NistIv()}; }

TEST(AesCbc, KnownAnswerWithPadding) {
  auto c = Enc().Run(FromHex(kNistPlain));
  ASSERT_TRUE(c.ok()) << c.error();
  EXPECT_EQ(ToHex(c.value()), kNistCipherPadded);
  auto p = Dec().Run(c.value());
  ASSERT_TRUE(p.ok()) << p.error();
  EXPECT_EQ(ToHex(p.value()), kNistPlain);
}

TEST(AesCbc, PaddingAlwaysAddsUpToOneBlock) {
  // The empty text enciphers to one block of padding under the same key.
  EXPECT_EQ(ToHex(Enc().Run("").value()), "7e9248e5d829ca7593f0c549db2f5b8c");
  for (size_t n : {0u, 1u, 15u, 16u, 17u, 31u, 32u, 100u}) {
    std::string plain(n, 'x');
    auto c = Enc().Run(plain);
    ASSERT_TRUE(c.ok());
    EXPECT_EQ(c.value().size(), AesCbcTransform::CipherLength(n)) << n;
    // Works out the length independently of CipherLength: 15 bytes give 16, 16 give 32 because a
    // full block of padding is added, and 100 give 16 * 7 = 112.
    EXPECT_EQ(c.value().size(), 16 * (n / 16 + 1)) << n;
    EXPECT_EQ(Dec().Run(c.value()).value(), plain) << n;
  }
}

TEST(AesCbc, SameInputSameOutput) {
  // One object runs twice on purpose: if Run kept its last cipher block as the next vector, the
  // second result would differ.
  auto t = Enc();
  EXPECT_EQ(t.Run("same text").value(), t.Run("same text").value());
}

TEST(AesCbc, DecryptRefusesDamagedCiphertext) {
  std::string good = Enc().Run("attack at dawn").value();
  std::string flippedLast = good;
  // The text has 14 bytes, so the ciphertext is a single block, and one flipped bit scrambles all
  // of it when deciphered, padding included.
  flippedLast.back() = static_cast<char>(flippedLast.back() ^ 0x01);

  AesCbcTransform::Key other = NistKey();
  // A wrong key shows only through bad padding, and by chance about one in 256 would still end in
  // a valid byte. Key, text and change are fixed so that the outcome stays the same.
  other[0] ^= 0xFF;
  AesCbcTransform wrongKey(AesCbcTransform::Direction::Decrypt, other, NistIv());

  struct Case {
    std::string input;
    const char* reason;
  };
  // The good ciphertext is 16 bytes, so the two length cases have 15 and 17, one on each side of a
  // whole block.
  const Case cases[] = {
      {"", "empty"},
      {good.substr(0, 15), "not a multiple of 16"},
      {good + "x", "not a multiple of 16"},
      {flippedLast, "padding"},
  };
  for (const auto& c : cases) {
    auto r = Dec().Run(c.input);
    ASSERT_FALSE(r.ok()) << c.input.size();
    EXPECT_NE(r.error().find(c.reason), std::string::npos) << r.error();
  }
  // Under this wrong key the last block deciphers to a byte that is no valid padding.
  auto r = wrongKey.Run(good);
  ASSERT_FALSE(r.ok());
  EXPECT_NE(r.error().find("padding"), std::string::npos) << r.error();
}

}  // namespace
