// The portable cipher against the known answers and against the system crypto library
// (which AesCbcTransform uses natively) on random keys and texts.
#include <gtest/gtest.h>
#include <openssl/evp.h>

#include <random>
#include <string>

#include "engine/storage/Aes256Cbc.h"
#include "engine/storage/AesCbcTransform.h"
#include "tests/engine/storage/storage_test_support.h"

using engine::Aes256Cbc;
using engine::AesCbcTransform;
using storage_test::FromHex;
using storage_test::ToHex;

namespace {

// Turns hex digits into a fixed-size array: 64 digits for a 32-byte key, 32 for a 16-byte block.
// The text must decode to exactly the size of A, because std::copy does not check the target and a
// short text would leave the tail unfilled.
template <class A>
A ArrayFromHex(const char* hex) {
  A a;
  std::string b = FromHex(hex);
  std::copy(b.begin(), b.end(), a.begin());
  return a;
}

TEST(Aes256Cbc, BlockKnownAnswerBothWays) {
  // The AES-256 example of the cipher's standard (appendix C.3).
  auto key = ArrayFromHex<Aes256Cbc::Key>("000102030405060708090a0b0c0d0e0f101112131415161718191a1b1c1d1e1f");
  auto plain = ArrayFromHex<Aes256Cbc::Block>("00112233445566778899aabbccddeeff");
  auto cipher = Aes256Cbc::EncryptBlock(key, plain);
  EXPECT_EQ(ToHex(std::string(cipher.begin(), cipher.end())), "8ea2b7ca516745bfeafc49904b496089");
  EXPECT_EQ(Aes256Cbc::DecryptBlock(key, cipher), plain);
}

TEST(Aes256Cbc, CbcKnownAnswerWithPadding) {
  // The AES-256 CBC example of the block-cipher modes recommendation, then one padding block.
  auto key = ArrayFromHex<Aes256Cbc::Key>("603deb1015ca71be2b73aef0857d77811f352c073b6108d72d9810a30914dff4");
  auto iv = ArrayFromHex<Aes256Cbc::Block>("000102030405060708090a0b0c0d0e0f");
  const std::string plain = FromHex(
      "6bc1bee22e409f96e93d7e117393172aae2d8a571e03ac9c9eb76fac45af8e51"
      "30c81c46a35ce411e5fbc1191a0a52eff69f2445df4f9b17ad2b417be66c3710");
  // The text is 64 bytes, already whole blocks, so padding adds a full block: 80 bytes come out,
  // and the last row of hex below is that block.
  auto c = Aes256Cbc::Encrypt(key, iv, plain);
  ASSERT_TRUE(c.ok());
  EXPECT_EQ(ToHex(c.value()),
            "f58c4c04d6e5f1ba779eabfb5f7bfbd69cfc4e967edb808d679f777bc6702c7d"
            "39f23369a9d9bacfa530e26304231461b2eb05e2c39be9fcda6c19078c6a9d1b"
            "3f461796d6b0d6b2e0c2a72b4d80e644");
  auto p = Aes256Cbc::Decrypt(key, iv, c.value());
  ASSERT_TRUE(p.ok()) << p.error();
  EXPECT_EQ(p.value(), plain);
}

TEST(Aes256Cbc, MatchesTheSystemLibraryOnRandomTexts) {
  // The fixed seed repeats the same sequence on each run, so the round number in a failure message
  // is enough to find the case again.
  std::mt19937 rng(24);
  auto byte = [&] { return static_cast<std::uint8_t>(rng() & 0xff); };
  for (int round = 0; round < 200; ++round) {
    Aes256Cbc::Key key;
    Aes256Cbc::Block iv;
    for (auto& b : key) b = byte();
    for (auto& b : iv) b = byte();
    // Lengths run from 0 to 299, which takes in the empty text, partial blocks and exact multiples
    // of 16.
    std::string plain(static_cast<size_t>(rng() % 300), '\0');
    for (auto& c : plain) c = static_cast<char>(byte());

    AesCbcTransform enc(AesCbcTransform::Direction::Encrypt, key, iv);
    AesCbcTransform dec(AesCbcTransform::Direction::Decrypt, key, iv);
    auto ours = Aes256Cbc::Encrypt(key, iv, plain);
    auto theirs = enc.Run(plain);
    ASSERT_TRUE(ours.ok() && theirs.ok());
    ASSERT_EQ(ToHex(ours.value()), ToHex(theirs.value())) << "round " << round;
    ASSERT_EQ(Aes256Cbc::Decrypt(key, iv, theirs.value()).value(), plain) << "round " << round;

    // Damaged texts: both refuse the same ones with the same reason, or both read them.
    std::string damaged = theirs.value();
    // The mask is between 1 and 255, never 0, so the chosen byte really changes. The ciphertext is
    // never empty, as padding gives at least 16 bytes, so the modulo is valid.
    damaged[rng() % damaged.size()] ^= static_cast<char>(1 + rng() % 255);
    // Every third round also cuts the text to between 0 and size - 1 bytes, which reaches the
    // checks on empty input and on lengths that are not a multiple of 16.
    if (round % 3 == 0) damaged.resize(rng() % damaged.size());
    auto a = Aes256Cbc::Decrypt(key, iv, damaged);
    auto b = dec.Run(damaged);
    // Damage need not cause an error: CBC carries no integrity check, so a change in an early
    // block can garble the text and leave the padding valid. The test therefore asks for
    // agreement, not for refusal.
    ASSERT_EQ(a.ok(), b.ok()) << "round " << round;
    if (a.ok())
      EXPECT_EQ(a.value(), b.value());
    else
      EXPECT_EQ(a.error(), b.error());
  }
}

}  // namespace
