// AES with a 256-bit key (FIPS-197) in CBC mode with PKCS#7 padding, written
// out in full so a build without a cipher library (the web page) enciphers
// saves to exactly the bytes the desktop's library does. Byte-oriented and
// table-light: a save is a few kilobytes, read once and written at a save.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

namespace lumi::crypto {

class Aes256 {
 public:
  static constexpr std::size_t kKeyBytes = 32;
  static constexpr std::size_t kBlockBytes = 16;
  using Block = std::array<std::uint8_t, kBlockBytes>;

  // `key` must hold exactly kKeyBytes bytes.
  explicit Aes256(std::string_view key);
  ~Aes256();
  Aes256(const Aes256&) = delete;
  Aes256& operator=(const Aes256&) = delete;

  void EncryptBlock(Block& block) const;
  void DecryptBlock(Block& block) const;

 private:
  static constexpr int kRounds = 14;
  std::array<std::uint8_t, kBlockBytes*(kRounds + 1)> round_keys_{};
};

// CBC with PKCS#7 padding: always 1..16 bytes of padding, so the cipher text
// is a whole number of blocks and at least one. `key` 32 bytes, `iv` 16.
std::string Aes256CbcEncrypt(std::string_view plain, std::string_view key, std::string_view iv);
// False when the length is not a whole, non-zero number of blocks or the
// padding is not PKCS#7 (another key, a damaged text); `plain` is then empty.
bool Aes256CbcDecrypt(std::string_view cipher, std::string_view key, std::string_view iv, std::string& plain);

}  // namespace lumi::crypto
