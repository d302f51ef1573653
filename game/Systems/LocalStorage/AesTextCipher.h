#pragma once
#include <functional>
#include <optional>
#include <string>
#include <string_view>

#include "engine/core/Result.h"
#include "engine/storage/AesCbcTransform.h"
#include "engine/storage/CipherKey.h"

namespace Orvane::Systems::LocalStorage {

// The text cipher shared by the file layer's ciphers: the UTF-8 bytes of a text through
// AES-256-CBC with PKCS#7 padding under a fixed key and initialisation vector, carried as
// Base64 (standard alphabet, "=" padding, no line breaks). Equal texts give equal results.
//
// The key and vector come from the cipher key setting (engine::CipherKey: the environment
// variable THUDDER_CIPHER_KEY, else the file "cipher.key" in the persistent data directory,
// else a new random pair stored there). They are read when the cipher is first used, so a
// file layer that never enciphers never touches the setting.
class AesTextCipher {
 public:
  // Key and vector from the cipher key setting.
  AesTextCipher();
  // A given key and vector (tests, tools).
  explicit AesTextCipher(const engine::CipherKey& key);
  virtual ~AesTextCipher() = default;

  // UTF-8 bytes of the text (no byte-order mark; ill-formed sequences replaced), enciphered,
  // then Base64. Fails only when the key setting cannot be read.
  engine::Result<std::string> Encrypt(std::string_view text);
  // Base64-decoded (white space ignored), deciphered (padding verified and removed), then
  // decoded as UTF-8 with ill-formed sequences replaced by U+FFFD. Fails on text that is not
  // Base64, on a ciphertext that is not whole 16-byte blocks, and on wrong padding; a
  // failure returns no text.
  engine::Result<std::string> Decrypt(std::string_view text);

 protected:
  // Runs all bytes through the transform and finishes it (final block).
  static engine::Result<std::string> Transform(std::string_view bytes, const engine::AesCbcTransform& transform);

 private:
  engine::Result<std::string> EncryptBytes(std::string_view bytes);
  engine::Result<std::string> DecryptBytes(std::string_view bytes);
  // Builds the encryptor and decryptor at first use; the failure message otherwise.
  engine::Result<void> EnsureTransforms();

  std::optional<engine::CipherKey> _givenKey;
  std::optional<engine::AesCbcTransform> _encryptor;
  std::optional<engine::AesCbcTransform> _decryptor;
};

}  // namespace Orvane::Systems::LocalStorage
