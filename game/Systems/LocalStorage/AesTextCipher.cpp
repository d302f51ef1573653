/*
 * Turns text into Base64 ciphertext and back. Encrypt goes from UTF-8 through the encryptor to
 * Base64, and Decrypt takes the same steps in reverse. Both share a pair of transforms that
 * EnsureTransforms builds at the first use and keeps for later calls.
 */
#include "game/Systems/LocalStorage/AesTextCipher.h"

#include "engine/storage/Base64.h"
#include "engine/storage/TextEncoding.h"

namespace Orvane::Systems::LocalStorage {

using engine::Result;

AesTextCipher::AesTextCipher() = default;

AesTextCipher::AesTextCipher(const engine::CipherKey& key) : _givenKey(key) {}

Result<void> AesTextCipher::EnsureTransforms() {
  // The encryptor stands for both transforms, which are built together. A failed key lookup leaves
  // both empty, so the next call tries again.
  if (_encryptor) return Result<void>();
  auto resolved = _givenKey ? Result<engine::CipherKey>(*_givenKey) : engine::CipherKey::Resolve();
  if (!resolved) return Result<void>::Failure(resolved.error());
  const engine::CipherKey& k = resolved.value();
  _encryptor.emplace(engine::AesCbcTransform::Direction::Encrypt, k.key(), k.iv());
  _decryptor.emplace(engine::AesCbcTransform::Direction::Decrypt, k.key(), k.iv());
  return Result<void>();
}

Result<std::string> AesTextCipher::Transform(std::string_view bytes, const engine::AesCbcTransform& transform) {
  return transform.Run(bytes);
}

Result<std::string> AesTextCipher::EncryptBytes(std::string_view bytes) {
  if (auto ready = EnsureTransforms(); !ready) return Result<std::string>::Failure(ready.error());
  return Transform(bytes, *_encryptor);
}

Result<std::string> AesTextCipher::DecryptBytes(std::string_view bytes) {
  if (auto ready = EnsureTransforms(); !ready) return Result<std::string>::Failure(ready.error());
  return Transform(bytes, *_decryptor);
}

Result<std::string> AesTextCipher::Encrypt(std::string_view text) {
  // Padding always adds 1 to 16 bytes: a 5-byte text becomes 16 bytes and 24 Base64 characters, a
  // 16-byte text 32 bytes and 44 characters.
  auto cipher = EncryptBytes(engine::TextEncoding::EncodeUtf8(text));
  if (!cipher) return cipher;
  return Result<std::string>(engine::Base64::Encode(cipher.value()));
}

Result<std::string> AesTextCipher::Decrypt(std::string_view text) {
  // Decoding comes first, so text that is not Base64 fails before the key is looked up.
  auto bytes = engine::Base64::Decode(text);
  if (!bytes) return Result<std::string>::Failure("cannot decipher: the text is " + bytes.error());
  auto plain = DecryptBytes(bytes.value());
  if (!plain) return plain;
  return Result<std::string>(engine::TextEncoding::DecodeUtf8(plain.value()));
}

}  // namespace Orvane::Systems::LocalStorage
