// The save file's cipher and digest: AES-256 in CBC mode with PKCS#7 padding
// under the build's key and initialisation vector, and SHA-256 in hex (the
// engine layer's platform/crypto.h does the work). The key and vector never
// leave save_cipher.cpp.
#pragma once

#include <string>
#include <string_view>

#include "platform/crypto.h"

namespace lumi {

class SaveFileCipher {
 public:
  // The cipher text of `plain_text` under the build's key; false with a
  // reason when the text is empty or the cipher library fails.
  static bool Encipher(std::string_view plain_text, std::string& cipher_text, std::string& error);
  // The plain text; false with a reason when the length is not a whole
  // number of blocks or the padding is wrong (another key, a damaged file).
  static bool Decipher(std::string_view cipher_text, std::string& plain_text, std::string& error);

  // The same under a given key (32 bytes) and vector (16 bytes): for tools
  // and tests that need a file enciphered some other way.
  static bool EncipherWith(std::string_view plain_text, std::string_view key, std::string_view iv,
                           std::string& cipher_text, std::string& error);
  static bool DecipherWith(std::string_view cipher_text, std::string_view key, std::string_view iv,
                           std::string& plain_text, std::string& error);

  // The lowercase hexadecimal SHA-256 of the bytes (64 characters).
  static std::string Sha256Hex(std::string_view bytes);

  static constexpr std::size_t kKeyBytes = Aes256Cbc::kKeyBytes;
  static constexpr std::size_t kIvBytes = Aes256Cbc::kIvBytes;
  static constexpr std::size_t kBlockBytes = Aes256Cbc::kBlockBytes;
};

}  // namespace lumi
