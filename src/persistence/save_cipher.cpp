#include "persistence/save_cipher.h"

// Desktop builds use OpenSSL's libcrypto; the web build, which has none,
// the game's own AES-256 and SHA-256, which give the same bytes.
#if defined(LUMI_OWN_CRYPTO)
#include "platform/crypto/aes256.h"
#include "platform/crypto/sha256.h"
#else
#include <openssl/err.h>
#include <openssl/evp.h>
#endif

#include <fmt/format.h>

#include <climits>
#include <memory>

#ifndef LUMI_SAVE_KEY
#error "LUMI_SAVE_KEY must be set by the build (32 ASCII characters)"
#endif
#ifndef LUMI_SAVE_IV
#error "LUMI_SAVE_IV must be set by the build (16 ASCII characters)"
#endif

namespace lumi {
namespace {

// The build's settings. Never logged, shown or written anywhere.
constexpr std::string_view ENCRYPTION_KEY = LUMI_SAVE_KEY;
constexpr std::string_view ENCRYPTION_IV = LUMI_SAVE_IV;
static_assert(ENCRYPTION_KEY.size() == SaveFileCipher::kKeyBytes, "LUMI_SAVE_KEY must be 32 characters");
static_assert(ENCRYPTION_IV.size() == SaveFileCipher::kIvBytes, "LUMI_SAVE_IV must be 16 characters");

#if !defined(LUMI_OWN_CRYPTO)
struct ContextDeleter {
  void operator()(EVP_CIPHER_CTX* ctx) const { EVP_CIPHER_CTX_free(ctx); }
};
using Context = std::unique_ptr<EVP_CIPHER_CTX, ContextDeleter>;

const unsigned char* Bytes(std::string_view s) { return reinterpret_cast<const unsigned char*>(s.data()); }
unsigned char* Bytes(std::string& s) { return reinterpret_cast<unsigned char*>(s.data()); }
#endif

// Arguments as the format requires them; the message names the argument.
bool CheckArguments(std::string_view text, const char* text_name, std::string_view key, std::string_view iv,
                    std::string& error) {
  if (text.empty()) {
    error = fmt::format("{} is empty", text_name);
    return false;
  }
  if (text.size() > std::size_t(INT_MAX) - SaveFileCipher::kBlockBytes) {
    error = fmt::format("{} is too long", text_name);
    return false;
  }
  if (key.size() != SaveFileCipher::kKeyBytes) {
    error = fmt::format("Key must be {} bytes", SaveFileCipher::kKeyBytes);
    return false;
  }
  if (iv.size() != SaveFileCipher::kIvBytes) {
    error = fmt::format("IV must be {} bytes", SaveFileCipher::kIvBytes);
    return false;
  }
  return true;
}

}  // namespace

bool SaveFileCipher::Encipher(std::string_view plain_text, std::string& cipher_text, std::string& error) {
  return EncipherWith(plain_text, ENCRYPTION_KEY, ENCRYPTION_IV, cipher_text, error);
}

bool SaveFileCipher::Decipher(std::string_view cipher_text, std::string& plain_text, std::string& error) {
  return DecipherWith(cipher_text, ENCRYPTION_KEY, ENCRYPTION_IV, plain_text, error);
}

#if defined(LUMI_OWN_CRYPTO)

bool SaveFileCipher::EncipherWith(std::string_view plain_text, std::string_view key, std::string_view iv,
                                  std::string& cipher_text, std::string& error) {
  if (!CheckArguments(plain_text, "plainText", key, iv, error)) return false;
  cipher_text = crypto::Aes256CbcEncrypt(plain_text, key, iv);
  return true;
}

bool SaveFileCipher::DecipherWith(std::string_view cipher_text, std::string_view key, std::string_view iv,
                                  std::string& plain_text, std::string& error) {
  if (!CheckArguments(cipher_text, "cipherText", key, iv, error)) return false;
  if (cipher_text.size() % kBlockBytes != 0) {
    error = fmt::format("{} bytes is not a whole number of {}-byte cipher blocks", cipher_text.size(), kBlockBytes);
    return false;
  }
  if (!crypto::Aes256CbcDecrypt(cipher_text, key, iv, plain_text)) {
    error = "the padding is wrong: the file was enciphered with another key or is damaged";
    return false;
  }
  return true;
}

std::string SaveFileCipher::Sha256Hex(std::string_view bytes) { return crypto::Sha256Hex(bytes); }

#else

bool SaveFileCipher::EncipherWith(std::string_view plain_text, std::string_view key, std::string_view iv,
                                  std::string& cipher_text, std::string& error) {
  if (!CheckArguments(plain_text, "plainText", key, iv, error)) return false;
  Context ctx(EVP_CIPHER_CTX_new());
  // PKCS#7 padding always adds 1..16 bytes.
  cipher_text.resize(plain_text.size() + kBlockBytes);
  int written = 0, final_bytes = 0;
  bool ok = ctx && EVP_EncryptInit_ex(ctx.get(), EVP_aes_256_cbc(), nullptr, Bytes(key), Bytes(iv)) == 1 &&
            EVP_EncryptUpdate(ctx.get(), Bytes(cipher_text), &written, Bytes(plain_text),
                              int(plain_text.size())) == 1 &&
            EVP_EncryptFinal_ex(ctx.get(), Bytes(cipher_text) + written, &final_bytes) == 1;
  if (!ok) {
    ERR_clear_error();
    cipher_text.clear();
    error = "the cipher library failed to encipher the save";
    return false;
  }
  cipher_text.resize(std::size_t(written + final_bytes));
  return true;
}

bool SaveFileCipher::DecipherWith(std::string_view cipher_text, std::string_view key, std::string_view iv,
                                  std::string& plain_text, std::string& error) {
  if (!CheckArguments(cipher_text, "cipherText", key, iv, error)) return false;
  if (cipher_text.size() % kBlockBytes != 0) {
    error = fmt::format("{} bytes is not a whole number of {}-byte cipher blocks", cipher_text.size(), kBlockBytes);
    return false;
  }
  Context ctx(EVP_CIPHER_CTX_new());
  plain_text.resize(cipher_text.size() + kBlockBytes);
  int written = 0, final_bytes = 0;
  bool ok = ctx && EVP_DecryptInit_ex(ctx.get(), EVP_aes_256_cbc(), nullptr, Bytes(key), Bytes(iv)) == 1 &&
            EVP_DecryptUpdate(ctx.get(), Bytes(plain_text), &written, Bytes(cipher_text),
                              int(cipher_text.size())) == 1;
  if (!ok) {
    ERR_clear_error();
    plain_text.clear();
    error = "the cipher library failed to decipher the save";
    return false;
  }
  if (EVP_DecryptFinal_ex(ctx.get(), Bytes(plain_text) + written, &final_bytes) != 1) {
    ERR_clear_error();
    plain_text.clear();
    error = "the padding is wrong: the file was enciphered with another key or is damaged";
    return false;
  }
  plain_text.resize(std::size_t(written + final_bytes));
  return true;
}

std::string SaveFileCipher::Sha256Hex(std::string_view bytes) {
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
    out.push_back(kHex[digest[i] >> 4]);
    out.push_back(kHex[digest[i] & 15]);
  }
  return out;
}

#endif

}  // namespace lumi
