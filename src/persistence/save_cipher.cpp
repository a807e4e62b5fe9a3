/*
 * Turns save text into cipher text and back. Encipher and Decipher pass the build's key and vector
 * to EncipherWith and DecipherWith, which check their arguments before calling Aes256Cbc. The
 * failures they detect come back as false with a reason in `error`, and callers should read
 * `error` only then, because success leaves it untouched.
 */
#include "persistence/save_cipher.h"

#include <fmt/format.h>

#include <climits>

#include "platform/crypto.h"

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
// A setting of the wrong length stops the build here instead of failing at each save. The
// terminating null is not counted.
static_assert(ENCRYPTION_KEY.size() == SaveFileCipher::kKeyBytes, "LUMI_SAVE_KEY must be 32 characters");
static_assert(ENCRYPTION_IV.size() == SaveFileCipher::kIvBytes, "LUMI_SAVE_IV must be 16 characters");

// Arguments as the format requires them; the message names the argument.
bool CheckArguments(std::string_view text, const char* text_name, std::string_view key, std::string_view iv,
                    std::string& error) {
  if (text.empty()) {
    error = fmt::format("{} is empty", text_name);
    return false;
  }
  // Padding adds between 1 and 16 bytes, so one block is held back to keep the padded length
  // within an int.
  if (text.size() > std::size_t(INT_MAX) - SaveFileCipher::kBlockBytes) {
    error = fmt::format("{} is too long", text_name);
    return false;
  }
  // Needed for callers of the With methods, who bring their own key and vector; the build's pair
  // is already checked at compile time.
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

bool SaveFileCipher::EncipherWith(std::string_view plain_text, std::string_view key, std::string_view iv,
                                  std::string& cipher_text, std::string& error) {
  if (!CheckArguments(plain_text, "plainText", key, iv, error)) return false;
  if (!Aes256Cbc::Encipher(plain_text, key, iv, cipher_text)) {
    error = "the cipher library failed to encipher the save";
    return false;
  }
  return true;
}

bool SaveFileCipher::DecipherWith(std::string_view cipher_text, std::string_view key, std::string_view iv,
                                  std::string& plain_text, std::string& error) {
  if (!CheckArguments(cipher_text, "cipherText", key, iv, error)) return false;
  // Padded CBC output always fills whole blocks: 16 bytes of text become 32. A 40-byte file leaves
  // a remainder of 8 and is refused here, which tells a cut-off file apart from wrong padding.
  if (cipher_text.size() % kBlockBytes != 0) {
    error = fmt::format("{} bytes is not a whole number of {}-byte cipher blocks", cipher_text.size(), kBlockBytes);
    return false;
  }
  switch (Aes256Cbc::Decipher(cipher_text, key, iv, plain_text)) {
    case Aes256Cbc::Deciphered::ok: return true;
    case Aes256Cbc::Deciphered::failed: error = "the cipher library failed to decipher the save"; return false;
    case Aes256Cbc::Deciphered::bad_padding:
      error = "the padding is wrong: the file was enciphered with another key or is damaged";
      return false;
  }
  // The results named above have all returned; any other value counts as failure.
  return false;
}

// The `lumi::` prefix is required: unqualified, the name would find this member and call itself
// without end.
std::string SaveFileCipher::Sha256Hex(std::string_view bytes) { return lumi::Sha256Hex(bytes); }

}  // namespace lumi
