// SHA-256 (FIPS 180-4), written out in full for builds without a digest
// library; the desktop's tests hold it to the library's answers.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

namespace lumi::crypto {

class Sha256 {
 public:
  using Digest = std::array<std::uint8_t, 32>;
  Sha256();
  void Update(std::string_view bytes);
  // The digest of everything given; the object is spent afterwards.
  Digest Finish();

 private:
  void Compress(const std::uint8_t* block);
  std::array<std::uint32_t, 8> state_;
  std::array<std::uint8_t, 64> buffer_{};
  std::size_t buffered_ = 0;
  std::uint64_t total_bytes_ = 0;
};

// The lowercase hexadecimal digest (64 characters).
std::string Sha256Hex(std::string_view bytes);

}  // namespace lumi::crypto
