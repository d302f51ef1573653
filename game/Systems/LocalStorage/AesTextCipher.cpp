#include "game/Systems/LocalStorage/AesTextCipher.h"

#include "engine/storage/Base64.h"
#include "engine/storage/TextEncoding.h"

namespace Orvane::Systems::LocalStorage {

using engine::IoResult;

AesTextCipher::AesTextCipher() = default;

AesTextCipher::AesTextCipher(const engine::CipherKey& key) : _givenKey(key) {}

IoResult<void> AesTextCipher::EnsureTransforms() {
  if (_encryptor) return IoResult<void>::Ok();
  auto resolved = _givenKey ? IoResult<engine::CipherKey>::Ok(*_givenKey) : engine::CipherKey::Resolve();
  if (!resolved) return IoResult<void>::Fail(resolved.error());
  const engine::CipherKey& k = resolved.value();
  _encryptor.emplace(engine::AesCbcTransform::Direction::Encrypt, k.key(), k.iv());
  _decryptor.emplace(engine::AesCbcTransform::Direction::Decrypt, k.key(), k.iv());
  return IoResult<void>::Ok();
}

IoResult<std::string> AesTextCipher::Transform(std::string_view bytes, const engine::AesCbcTransform& transform) {
  return transform.Run(bytes);
}

IoResult<std::string> AesTextCipher::EncryptBytes(std::string_view bytes) {
  if (auto ready = EnsureTransforms(); !ready) return IoResult<std::string>::Fail(ready.error());
  return Transform(bytes, *_encryptor);
}

IoResult<std::string> AesTextCipher::DecryptBytes(std::string_view bytes) {
  if (auto ready = EnsureTransforms(); !ready) return IoResult<std::string>::Fail(ready.error());
  return Transform(bytes, *_decryptor);
}

IoResult<std::string> AesTextCipher::Encrypt(std::string_view text) {
  auto cipher = EncryptBytes(engine::TextEncoding::EncodeUtf8(text));
  if (!cipher) return cipher;
  return IoResult<std::string>::Ok(engine::Base64::Encode(cipher.value()));
}

IoResult<std::string> AesTextCipher::Decrypt(std::string_view text) {
  auto bytes = engine::Base64::Decode(text);
  if (!bytes) return IoResult<std::string>::Fail("cannot decipher: the text is " + bytes.error());
  auto plain = DecryptBytes(bytes.value());
  if (!plain) return plain;
  return IoResult<std::string>::Ok(engine::TextEncoding::DecodeUtf8(plain.value()));
}

}  // namespace Orvane::Systems::LocalStorage
