#pragma once
#include "game/Systems/LocalStorage/AesTextCipher.h"

// The text cipher of the file layer (OVUtility_PersistentStorage): AES-256-CBC with PKCS#7
// padding over the text's UTF-8 bytes, carried as Base64.
//
// Its key and initialisation vector are not part of the program: they are the cipher key
// setting (see AesTextCipher and engine::CipherKey for where it is read from).
class OVUtility_Encryption : public Orvane::Systems::LocalStorage::AesTextCipher {
 public:
  using AesTextCipher::AesTextCipher;
};
