// Fuzz target: the cipher key parser and the text decipher. The first line is read as a
// cipher key setting (a fixed key stands in when it is malformed); the rest is deciphered as
// Base64 of AES. Whatever deciphers must encipher and decipher back to itself, and the
// Base64 decoder must read back what it encodes.
#include <cstdio>
#include <cstdlib>
#include <string>

#include "FuzzInput.h"
#include "engine/storage/Base64.h"
#include "engine/storage/CipherKey.h"
#include "game/Systems/LocalStorage/AesTextCipher.h"

using Orvane::Systems::LocalStorage::AesTextCipher;

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  std::string_view text = fuzz::AsText(data, size);
  size_t newline = text.find('\n');
  std::string_view keyLine = text.substr(0, newline);
  std::string_view cipherText = newline == std::string_view::npos ? std::string_view() : text.substr(newline + 1);

  auto parsed = engine::CipherKey::Parse(keyLine, "the fuzz input");
  engine::CipherKey key =
      parsed ? parsed.value() : engine::CipherKey(engine::AesCbcTransform::Key{7}, engine::AesCbcTransform::Iv{9});
  if (parsed) {
    auto again = engine::CipherKey::Parse(parsed.value().ToText(), "the printed key");
    if (!again || again.value().ToText() != parsed.value().ToText()) std::abort();
  }

  if (auto bytes = engine::Base64::Decode(cipherText)) {
    auto back = engine::Base64::Decode(engine::Base64::Encode(bytes.value()));
    if (!back || back.value() != bytes.value()) std::abort();
  }

  AesTextCipher cipher(key);
  auto plain = cipher.Decrypt(cipherText);
  if (!plain) return 0;
  auto enciphered = cipher.Encrypt(plain.value());
  if (!enciphered) std::abort();
  auto round = cipher.Decrypt(enciphered.value());
  if (!round || round.value() != plain.value()) {
    std::fprintf(stderr, "a deciphered text does not survive enciphering\n");
    std::abort();
  }
  return 0;
}
