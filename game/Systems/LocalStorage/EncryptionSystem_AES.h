#pragma once
#include "game/Systems/LocalStorage/AesTextCipher.h"

namespace Orvane::Systems::Core {

// The framework's text cipher, of the same design as the file layer's: AES-256-CBC with
// PKCS#7 padding over UTF-8, carried as Base64. The key and initialisation vector are the
// cipher key setting (see engine::CipherKey), not constants of the program.
class EncryptionSystem_AES : public Orvane::Systems::LocalStorage::AesTextCipher {
 public:
  using AesTextCipher::AesTextCipher;
};

}  // namespace Orvane::Systems::Core
