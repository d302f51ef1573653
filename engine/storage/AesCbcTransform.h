#pragma once
#include <array>
#include <cstdint>
#include <string>
#include <string_view>

#include "engine/core/Result.h"

namespace engine {

// One direction of AES-256 in CBC mode with PKCS#7 padding, for a fixed key and
// initialisation vector. Every Run starts afresh from the vector, so equal inputs give equal
// outputs. The key material is wiped when the transform is destroyed.
class AesCbcTransform {
 public:
  static constexpr size_t kKeySize = 32;
  static constexpr size_t kIvSize = 16;
  static constexpr size_t kBlockSize = 16;
  using Key = std::array<std::uint8_t, kKeySize>;
  using Iv = std::array<std::uint8_t, kIvSize>;

  enum class Direction { Encrypt, Decrypt };

  AesCbcTransform(Direction direction, const Key& key, const Iv& iv);
  AesCbcTransform(const AesCbcTransform&) = default;
  AesCbcTransform& operator=(const AesCbcTransform&) = default;
  ~AesCbcTransform();

  Direction direction() const { return _direction; }

  // Runs all of `input` through the cipher and finishes it (final block).
  // Encrypting pads to the next whole block (a full block of padding when the input is
  // already whole). Decrypting fails when the input is empty or not whole blocks, and when
  // the padding is wrong; it never returns partial text.
  Result<std::string> Run(std::string_view input) const;

  // Length of the ciphertext for `plainLength` bytes of plain text.
  static constexpr size_t CipherLength(size_t plainLength) { return kBlockSize * (plainLength / kBlockSize + 1); }

 private:
  Direction _direction;
  Key _key;
  Iv _iv;
};

}  // namespace engine
