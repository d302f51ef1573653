#pragma once
#include <array>
#include <cstdint>
#include <string>
#include <string_view>

#include "engine/core/Result.h"

namespace engine {

// AES-256 in CBC mode with PKCS#7 padding, in portable code of our own: the cipher of
// AesCbcTransform on platforms without a system crypto library (the browser). It gives the
// same bytes and the same errors as the system library does natively.
class Aes256Cbc {
 public:
  static constexpr size_t kKeySize = 32;
  static constexpr size_t kBlockSize = 16;
  using Key = std::array<std::uint8_t, kKeySize>;
  using Block = std::array<std::uint8_t, kBlockSize>;

  static Result<std::string> Encrypt(const Key& key, const Block& iv, std::string_view plain);
  // Fails on an empty input, on a length that is not whole blocks and on wrong padding; it
  // never returns partial text.
  static Result<std::string> Decrypt(const Key& key, const Block& iv, std::string_view cipher);

  // One block through the raw cipher (the known answers check these).
  static Block EncryptBlock(const Key& key, const Block& in);
  static Block DecryptBlock(const Key& key, const Block& in);
};

}  // namespace engine
