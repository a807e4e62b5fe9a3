/*
 * Encrypts and decrypts whole texts and hashes bytes to hexadecimal, with two sets of bodies for
 * the same methods, one of which LUMI_OWN_CRYPTO picks at compile time. The cipher methods empty
 * their output first, check the sizes, hand the work to the chosen library and turn its outcome
 * into their own result. Nothing is kept between calls. A change to what callers may rely on has
 * to be made in both halves.
 */
#include "platform/crypto.h"

// Desktop builds use OpenSSL's libcrypto; the web build, which has none, the
// game's own AES-256 and SHA-256 (platform/crypto/), which the desktop tests
// hold to OpenSSL byte for byte.
#if defined(LUMI_OWN_CRYPTO)

#include "platform/crypto/aes256.h"
#include "platform/crypto/sha256.h"

namespace lumi {

bool Aes256Cbc::Encipher(std::string_view plain_text, std::string_view key, std::string_view iv,
                         std::string& cipher_text) {
  cipher_text.clear();
  // Aes256CbcEncrypt checks neither size: it would cut a long key short and carry on with a short
  // one, so wrong sizes must be stopped here.
  if (key.size() != kKeyBytes || iv.size() != kIvBytes) return false;
  cipher_text = crypto::Aes256CbcEncrypt(plain_text, key, iv);
  return true;
}

Aes256Cbc::Deciphered Aes256Cbc::Decipher(std::string_view cipher_text, std::string_view key, std::string_view iv,
                                          std::string& plain_text) {
  plain_text.clear();
  if (key.size() != kKeyBytes || iv.size() != kIvBytes || cipher_text.empty() ||
      cipher_text.size() % kBlockBytes != 0) {
    return Deciphered::failed;
  }
  // The length was tested above, and that is the decryptor's only other reason to return false, so
  // false here can only mean the padding.
  return crypto::Aes256CbcDecrypt(cipher_text, key, iv, plain_text) ? Deciphered::ok : Deciphered::bad_padding;
}

std::string Sha256Hex(std::string_view bytes) { return crypto::Sha256Hex(bytes); }

}  // namespace lumi

#else

#include <openssl/err.h>
#include <openssl/evp.h>

#include <climits>
#include <memory>

namespace lumi {
namespace {

// Frees the context on every way out, the early returns included.
struct ContextDeleter {
  void operator()(EVP_CIPHER_CTX* ctx) const { EVP_CIPHER_CTX_free(ctx); }
};
using Context = std::unique_ptr<EVP_CIPHER_CTX, ContextDeleter>;

const unsigned char* Bytes(std::string_view s) { return reinterpret_cast<const unsigned char*>(s.data()); }
unsigned char* Bytes(std::string& s) { return reinterpret_cast<unsigned char*>(s.data()); }

// OpenSSL counts bytes in int. Stopping one block below INT_MAX lets both the text's size and the
// padded output's size fit.
bool Takes(std::string_view text, std::string_view key, std::string_view iv) {
  return key.size() == Aes256Cbc::kKeyBytes && iv.size() == Aes256Cbc::kIvBytes &&
         text.size() <= std::size_t(INT_MAX) - Aes256Cbc::kBlockBytes;
}

}  // namespace

bool Aes256Cbc::Encipher(std::string_view plain_text, std::string_view key, std::string_view iv,
                         std::string& cipher_text) {
  cipher_text.clear();
  if (!Takes(plain_text, key, iv)) return false;
  Context ctx(EVP_CIPHER_CTX_new());
  // PKCS#7 padding always adds 1..16 bytes.
  cipher_text.resize(plain_text.size() + kBlockBytes);
  int written = 0, final_bytes = 0;
  bool ok = ctx && EVP_EncryptInit_ex(ctx.get(), EVP_aes_256_cbc(), nullptr, Bytes(key), Bytes(iv)) == 1 &&
            EVP_EncryptUpdate(ctx.get(), Bytes(cipher_text), &written, Bytes(plain_text),
                              int(plain_text.size())) == 1 &&
            EVP_EncryptFinal_ex(ctx.get(), Bytes(cipher_text) + written, &final_bytes) == 1;
  if (!ok) {
    // OpenSSL keeps errors in a queue for the thread; left there, this one could be taken for the
    // failure of a later, unrelated call.
    ERR_clear_error();
    cipher_text.clear();
    return false;
  }
  // Cuts off the spare room: 20 bytes reserve 36, of which the update writes 16 and the final step
  // 16, leaving 32.
  cipher_text.resize(std::size_t(written + final_bytes));
  return true;
}

Aes256Cbc::Deciphered Aes256Cbc::Decipher(std::string_view cipher_text, std::string_view key, std::string_view iv,
                                          std::string& plain_text) {
  plain_text.clear();
  if (!Takes(cipher_text, key, iv)) return Deciphered::failed;
  Context ctx(EVP_CIPHER_CTX_new());
  plain_text.resize(cipher_text.size() + kBlockBytes);
  int written = 0, final_bytes = 0;
  bool ok = ctx && EVP_DecryptInit_ex(ctx.get(), EVP_aes_256_cbc(), nullptr, Bytes(key), Bytes(iv)) == 1 &&
            EVP_DecryptUpdate(ctx.get(), Bytes(plain_text), &written, Bytes(cipher_text),
                              int(cipher_text.size())) == 1;
  if (!ok) {
    ERR_clear_error();
    plain_text.clear();
    return Deciphered::failed;
  }
  // Only this step looks at the padding, hence its separate result. The text deciphered so far is
  // thrown away.
  if (EVP_DecryptFinal_ex(ctx.get(), Bytes(plain_text) + written, &final_bytes) != 1) {
    ERR_clear_error();
    plain_text.clear();
    return Deciphered::bad_padding;
  }
  // The update holds back the last block until its padding is known: 32 bytes of cipher text
  // holding 20 give 16 there and 4 in the final step.
  plain_text.resize(std::size_t(written + final_bytes));
  return Deciphered::ok;
}

std::string Sha256Hex(std::string_view bytes) {
  unsigned char digest[EVP_MAX_MD_SIZE];
  unsigned int length = 0;
  if (EVP_Digest(bytes.data(), bytes.size(), digest, &length, EVP_sha256(), nullptr) != 1) {
    ERR_clear_error();
    return {};
  }
  static const char* kHex = "0123456789abcdef";
  std::string out;
  out.reserve(std::size_t(length) * 2);
  for (unsigned int i = 0; i < length; ++i) {
    // High half first, so 0xaf becomes "af".
    out.push_back(kHex[digest[i] >> 4]);
    out.push_back(kHex[digest[i] & 15]);
  }
  return out;
}

}  // namespace lumi

#endif
