/*
 * Random filling and clearing of memory, each with two bodies chosen at compile time by
 * THUDDER_OPENSSL: OpenSSL's calls, or the platform's own.
 */
#include "engine/storage/SecureBytes.h"

#include <cstddef>
#include <cstdint>

#if THUDDER_OPENSSL
#include <openssl/crypto.h>
#include <openssl/rand.h>
#else
#include <unistd.h>

#include <algorithm>
#include <cstring>
#endif

#include <climits>

namespace engine {

bool SecureBytes::Fill(std::uint8_t* bytes, size_t size) {
#if THUDDER_OPENSSL
  // RAND_bytes takes an int length, so a larger size is refused before the cast could change it.
  return size <= INT_MAX && RAND_bytes(bytes, static_cast<int>(size)) == 1;
#else
  // getentropy gives at most 256 bytes a call.
  for (size_t at = 0; at < size;) {
    size_t n = std::min<size_t>(256, size - at);
    if (getentropy(bytes + at, n) != 0) return false;
    at += n;
  }
  return true;
#endif
}

void SecureBytes::Wipe(void* bytes, size_t size) {
#if THUDDER_OPENSSL
  OPENSSL_cleanse(bytes, size);
#else
  explicit_bzero(bytes, size);
#endif
}

}  // namespace engine
