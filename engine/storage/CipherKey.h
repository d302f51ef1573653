#pragma once
#include <string>
#include <string_view>

#include "engine/core/Result.h"
#include "engine/storage/AesCbcTransform.h"

namespace engine {

// The key and initialisation vector of the text ciphers. They are a setting of the
// installation, never constants of the program. Resolve() looks in this order and the first
// source present wins:
//   1. the environment variable THUDDER_CIPHER_KEY (an empty value counts as unset);
//   2. the file "cipher.key" in the persistent data directory;
//   3. neither: a fresh random key and vector are made and written to "cipher.key" (owner
//      read/write only), so later runs use the same ones.
// Both sources hold one line "<64 hex digits>:<32 hex digits>": the 32-byte key, then the
// 16-byte initialisation vector (white space around the line is ignored). A malformed value
// is an error naming its source; it is never replaced, so a damaged key file stays for the
// user to repair and nothing is enciphered with a key that would be lost. A key file that
// others than its owner may read is used with a warning naming it and its mode. No key is
// made while another process holds the data directory (DataDirectoryLock): it could not be
// stored. Only a regular file (not a link, directory, pipe or device) of at most kMaxFileBytes
// is read as the key file; anything else under its name is an error naming what it is.
class CipherKey {
 public:
  static constexpr const char* kEnvironmentVariable = "THUDDER_CIPHER_KEY";
  static constexpr const char* kFileName = "cipher.key";
  // The key line with room for white space around it; a larger key file is refused unread.
  static constexpr size_t kMaxFileBytes = 256;

  CipherKey() = default;
  CipherKey(const AesCbcTransform::Key& key, const AesCbcTransform::Iv& iv) : _key(key), _iv(iv) {}
  CipherKey(const CipherKey&) = default;
  CipherKey& operator=(const CipherKey&) = default;
  ~CipherKey();

  const AesCbcTransform::Key& key() const { return _key; }
  const AesCbcTransform::Iv& iv() const { return _iv; }

  // Reads the one-line form; `source` names where it came from in the error message.
  static Result<CipherKey> Parse(std::string_view text, std::string_view source);
  // The one-line form, lower-case hexadecimal, without a line break.
  std::string ToText() const;

  // A key and vector from the system's random source.
  static Result<CipherKey> Generate();
  // The setting, as described above.
  static Result<CipherKey> Resolve();

 private:
  AesCbcTransform::Key _key{};
  AesCbcTransform::Iv _iv{};
};

}  // namespace engine
