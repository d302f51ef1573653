/*
 * Enciphers or deciphers a whole buffer in one call, through OpenSSL's EVP interface when
 * THUDDER_OPENSSL is set and through Aes256Cbc otherwise. On the OpenSSL path, Run builds a new
 * context from the stored key and vector, feeds it the input, finishes the last block and trims
 * the output to the bytes written. Failures come back as a Result with a message.
 */
#include "engine/storage/AesCbcTransform.h"

#include <cstddef>
#include <string>
#include <string_view>
#include <utility>

#include "engine/core/Result.h"
#include "engine/storage/Aes256Cbc.h"  // IWYU pragma: keep (the cipher without OpenSSL)
#include "engine/storage/SecureBytes.h"

#if THUDDER_OPENSSL
#include <openssl/err.h>
#include <openssl/evp.h>

#include <algorithm>
#include <climits>
#include <memory>
#endif

namespace engine {

#if THUDDER_OPENSSL
namespace {

// Lets unique_ptr own the context, so each early return in Run frees it.
struct CtxFree {
  void operator()(EVP_CIPHER_CTX* c) const { EVP_CIPHER_CTX_free(c); }
};

// Reports the oldest queued OpenSSL error and clears the rest, so a later failure does not pick up
// leftovers of this one.
std::string OpenSslError(const char* what) {
  unsigned long code = ERR_get_error();
  ERR_clear_error();
  std::string text = std::string("AES-256-CBC: ") + what;
  if (code != 0) {
    char buf[256];
    ERR_error_string_n(code, buf, sizeof buf);
    text += " (";
    text += buf;
    text += ")";
  }
  return text;
}

}  // namespace

#endif

AesCbcTransform::AesCbcTransform(Direction direction, const Key& key, const Iv& iv)
    : _direction(direction), _key(key), _iv(iv) {}

AesCbcTransform::~AesCbcTransform() {
  SecureBytes::Wipe(_key.data(), _key.size());
  SecureBytes::Wipe(_iv.data(), _iv.size());
}

Result<std::string> AesCbcTransform::Run(std::string_view input) const {
  const bool encrypt = _direction == Direction::Encrypt;
#if !THUDDER_OPENSSL
  return encrypt ? Aes256Cbc::Encrypt(_key, _iv, input) : Aes256Cbc::Decrypt(_key, _iv, input);
#else
  // Checked before the cipher is set up, so the message can name the length: 20 bytes leave 20 %
  // 16 = 4 over.
  if (!encrypt) {
    if (input.empty()) return Result<std::string>::Failure("cannot decipher: the ciphertext is empty");
    if (input.size() % kBlockSize != 0)
      return Result<std::string>::Failure("cannot decipher: the ciphertext length " + std::to_string(input.size()) +
                                          " is not a multiple of 16 bytes");
  }
  std::unique_ptr<EVP_CIPHER_CTX, CtxFree> ctx(EVP_CIPHER_CTX_new());
  if (!ctx) return Result<std::string>::Failure(OpenSslError("cannot create a cipher context"));
  if (EVP_CipherInit_ex(ctx.get(), EVP_aes_256_cbc(), nullptr, _key.data(), _iv.data(), encrypt ? 1 : 0) != 1)
    return Result<std::string>::Failure(OpenSslError("cannot initialise the cipher"));
  EVP_CIPHER_CTX_set_padding(ctx.get(), 1);  // PKCS#7

  // The spare block makes room for padding: 20 bytes encipher to 32, within the 36 allotted here,
  // and 16 bytes also to 32.
  std::string out(input.size() + kBlockSize, '\0');
  size_t written = 0;
  // EVP takes int lengths: feed long inputs in whole-block chunks.
  constexpr size_t kChunk = (INT_MAX / 2 / kBlockSize) * kBlockSize;
  for (size_t at = 0; at < input.size();) {
    size_t n = std::min(kChunk, input.size() - at);
    int len = 0;
    if (EVP_CipherUpdate(ctx.get(), reinterpret_cast<unsigned char*>(out.data() + written), &len,
                         reinterpret_cast<const unsigned char*>(input.data() + at), static_cast<int>(n)) != 1)
      return Result<std::string>::Failure(OpenSslError("cipher update failed"));
    written += static_cast<size_t>(len);
    at += n;
  }
  int len = 0;
  if (EVP_CipherFinal_ex(ctx.get(), reinterpret_cast<unsigned char*>(out.data() + written), &len) != 1) {
    // Blocks deciphered before the padding check failed are already in out; they are wiped before
    // the buffer is freed.
    SecureBytes::Wipe(out.data(), out.size());
    ERR_clear_error();
    return Result<std::string>::Failure(encrypt ? OpenSslError("cannot finish the cipher")
                                                : "cannot decipher: the padding is wrong (wrong key or damaged text)");
  }
  written += static_cast<size_t>(len);
  // Deciphering 32 bytes that end in 12 of padding writes 20, so out shrinks from 48 to 20.
  out.resize(written);
  return Result<std::string>(std::move(out));
#endif
}

}  // namespace engine
