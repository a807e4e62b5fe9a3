// The ciphers and digests the game needs, over the system's crypto library
// (which only this engine file sees): AES-256 in CBC mode with PKCS#7
// padding, and SHA-256 in hexadecimal.
#pragma once

#include <cstddef>
#include <string>
#include <string_view>

namespace lumi {

class Aes256Cbc {
 public:
  static constexpr std::size_t kKeyBytes = 32;
  static constexpr std::size_t kIvBytes = 16;
  static constexpr std::size_t kBlockBytes = 16;

  // The cipher text of `plain_text` under `key` and `iv`; false (and
  // `cipher_text` empty) when the key or vector has the wrong size, the text
  // is longer than the library takes, or the library fails.
  static bool Encipher(std::string_view plain_text, std::string_view key, std::string_view iv,
                       std::string& cipher_text);

  enum class Deciphered { ok, failed, bad_padding };
  // The plain text. `bad_padding` when the last block's padding is wrong:
  // another key, or a damaged text. `plain_text` is empty unless ok.
  static Deciphered Decipher(std::string_view cipher_text, std::string_view key, std::string_view iv,
                             std::string& plain_text);
};

// The lowercase hexadecimal SHA-256 of the bytes (64 characters); empty if
// the library fails.
std::string Sha256Hex(std::string_view bytes);

}  // namespace lumi
