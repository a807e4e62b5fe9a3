/*
 * Computes AES-256 on single blocks and, on top of that, CBC encryption and decryption of whole
 * strings with PKCS#7 padding. Constructing an Aes256 expands the key into round keys, which the
 * block methods then only read while they change the block in place. Each CBC function makes its
 * own Aes256, chains the blocks through the vector and the cipher text, and lets the schedule be
 * wiped on return. Every encryption step has an inverse, and decryption must apply them in exactly
 * the reverse order.
 */
#include "platform/crypto/aes256.h"

#include <algorithm>

namespace lumi::crypto {
namespace {

constexpr std::uint8_t kSbox[256] = {
    0x63, 0x7c, 0x77, 0x7b, 0xf2, 0x6b, 0x6f, 0xc5, 0x30, 0x01, 0x67, 0x2b, 0xfe, 0xd7, 0xab, 0x76, 0xca, 0x82, 0xc9,
    0x7d, 0xfa, 0x59, 0x47, 0xf0, 0xad, 0xd4, 0xa2, 0xaf, 0x9c, 0xa4, 0x72, 0xc0, 0xb7, 0xfd, 0x93, 0x26, 0x36, 0x3f,
    0xf7, 0xcc, 0x34, 0xa5, 0xe5, 0xf1, 0x71, 0xd8, 0x31, 0x15, 0x04, 0xc7, 0x23, 0xc3, 0x18, 0x96, 0x05, 0x9a, 0x07,
    0x12, 0x80, 0xe2, 0xeb, 0x27, 0xb2, 0x75, 0x09, 0x83, 0x2c, 0x1a, 0x1b, 0x6e, 0x5a, 0xa0, 0x52, 0x3b, 0xd6, 0xb3,
    0x29, 0xe3, 0x2f, 0x84, 0x53, 0xd1, 0x00, 0xed, 0x20, 0xfc, 0xb1, 0x5b, 0x6a, 0xcb, 0xbe, 0x39, 0x4a, 0x4c, 0x58,
    0xcf, 0xd0, 0xef, 0xaa, 0xfb, 0x43, 0x4d, 0x33, 0x85, 0x45, 0xf9, 0x02, 0x7f, 0x50, 0x3c, 0x9f, 0xa8, 0x51, 0xa3,
    0x40, 0x8f, 0x92, 0x9d, 0x38, 0xf5, 0xbc, 0xb6, 0xda, 0x21, 0x10, 0xff, 0xf3, 0xd2, 0xcd, 0x0c, 0x13, 0xec, 0x5f,
    0x97, 0x44, 0x17, 0xc4, 0xa7, 0x7e, 0x3d, 0x64, 0x5d, 0x19, 0x73, 0x60, 0x81, 0x4f, 0xdc, 0x22, 0x2a, 0x90, 0x88,
    0x46, 0xee, 0xb8, 0x14, 0xde, 0x5e, 0x0b, 0xdb, 0xe0, 0x32, 0x3a, 0x0a, 0x49, 0x06, 0x24, 0x5c, 0xc2, 0xd3, 0xac,
    0x62, 0x91, 0x95, 0xe4, 0x79, 0xe7, 0xc8, 0x37, 0x6d, 0x8d, 0xd5, 0x4e, 0xa9, 0x6c, 0x56, 0xf4, 0xea, 0x65, 0x7a,
    0xae, 0x08, 0xba, 0x78, 0x25, 0x2e, 0x1c, 0xa6, 0xb4, 0xc6, 0xe8, 0xdd, 0x74, 0x1f, 0x4b, 0xbd, 0x8b, 0x8a, 0x70,
    0x3e, 0xb5, 0x66, 0x48, 0x03, 0xf6, 0x0e, 0x61, 0x35, 0x57, 0xb9, 0x86, 0xc1, 0x1d, 0x9e, 0xe1, 0xf8, 0x98, 0x11,
    0x69, 0xd9, 0x8e, 0x94, 0x9b, 0x1e, 0x87, 0xe9, 0xce, 0x55, 0x28, 0xdf, 0x8c, 0xa1, 0x89, 0x0d, 0xbf, 0xe6, 0x42,
    0x68, 0x41, 0x99, 0x2d, 0x0f, 0xb0, 0x54, 0xbb, 0x16};

// The inverse S-box, worked out once from the S-box.
struct InverseSbox {
  std::uint8_t table[256];
  // The table is zeroed first because a constexpr constructor, before C++20, may not leave a
  // member uninitialized.
  constexpr InverseSbox() : table{} {
    // Reaches every entry because the S-box holds each byte value exactly once: kSbox[0] is 0x63,
    // so table[0x63] becomes 0.
    for (int i = 0; i < 256; ++i) table[kSbox[i]] = std::uint8_t(i);
  }
};
constexpr InverseSbox kInverse;

// Doubles x in the field. A top bit that is shifted out comes back as 0x1b: 0x57 gives 0xae, and
// 0xae gives 0x5c ^ 0x1b = 0x47.
constexpr std::uint8_t Xtime(std::uint8_t x) { return std::uint8_t((x << 1) ^ ((x & 0x80) ? 0x1b : 0x00)); }

// Multiplication in GF(2^8) modulo x^8 + x^4 + x^3 + x + 1.
constexpr std::uint8_t Multiply(std::uint8_t a, std::uint8_t b) {
  // Adds, by XOR, a doubled copy of a for each set bit of b: for b = 9, binary 1001, that is a
  // itself and a doubled three times.
  std::uint8_t product = 0;
  while (b) {
    if (b & 1) product ^= a;
    a = Xtime(a);
    b >>= 1;
  }
  return product;
}

// The state is the block as it stands: column c is bytes 4c..4c+3.
void SubBytes(Aes256::Block& s) {
  for (auto& b : s) b = kSbox[b];
}
void InvSubBytes(Aes256::Block& s) {
  for (auto& b : s) b = kInverse.table[b];
}

// Row r moves r columns to the left.
void ShiftRows(Aes256::Block& s) {
  // The copy is needed because a row's bytes are overwritten while later columns still have to
  // read them. Row 0 stays put, so r starts at 1; for c = 3 and r = 1, s[13] takes t[1].
  Aes256::Block t = s;
  for (int c = 0; c < 4; ++c) {
    for (int r = 1; r < 4; ++r) s[std::size_t(4 * c + r)] = t[std::size_t(4 * ((c + r) % 4) + r)];
  }
}
void InvShiftRows(Aes256::Block& s) {
  Aes256::Block t = s;
  for (int c = 0; c < 4; ++c) {
    // The same indexes as in ShiftRows with the two sides swapped, which undoes it: s[1] takes
    // t[13].
    for (int r = 1; r < 4; ++r) s[std::size_t(4 * ((c + r) % 4) + r)] = t[std::size_t(4 * c + r)];
  }
}

void MixColumns(Aes256::Block& s) {
  for (std::size_t c = 0; c < 4; ++c) {
    std::uint8_t* col = &s[4 * c];
    // All four bytes are saved first, since each result needs all of them and col is overwritten
    // on the way.
    const std::uint8_t a0 = col[0], a1 = col[1], a2 = col[2], a3 = col[3];
    // Xtime(a) is two times a, and Xtime(a) ^ a three times, so every row uses the factors 2, 3,
    // 1, 1, rotated.
    col[0] = std::uint8_t(Xtime(a0) ^ (Xtime(a1) ^ a1) ^ a2 ^ a3);
    col[1] = std::uint8_t(a0 ^ Xtime(a1) ^ (Xtime(a2) ^ a2) ^ a3);
    col[2] = std::uint8_t(a0 ^ a1 ^ Xtime(a2) ^ (Xtime(a3) ^ a3));
    col[3] = std::uint8_t((Xtime(a0) ^ a0) ^ a1 ^ a2 ^ Xtime(a3));
  }
}
void InvMixColumns(Aes256::Block& s) {
  for (std::size_t c = 0; c < 4; ++c) {
    std::uint8_t* col = &s[4 * c];
    const std::uint8_t a0 = col[0], a1 = col[1], a2 = col[2], a3 = col[3];
    // The factors 14, 11, 13, 9 form the inverse of the 2, 3, 1, 1 matrix in MixColumns.
    col[0] = std::uint8_t(Multiply(a0, 14) ^ Multiply(a1, 11) ^ Multiply(a2, 13) ^ Multiply(a3, 9));
    col[1] = std::uint8_t(Multiply(a0, 9) ^ Multiply(a1, 14) ^ Multiply(a2, 11) ^ Multiply(a3, 13));
    col[2] = std::uint8_t(Multiply(a0, 13) ^ Multiply(a1, 9) ^ Multiply(a2, 14) ^ Multiply(a3, 11));
    col[3] = std::uint8_t(Multiply(a0, 11) ^ Multiply(a1, 13) ^ Multiply(a2, 9) ^ Multiply(a3, 14));
  }
}

// XOR undoes itself, so both directions use this same step.
void AddRoundKey(Aes256::Block& s, const std::uint8_t* key) {
  for (std::size_t i = 0; i < Aes256::kBlockBytes; ++i) s[i] ^= key[i];
}

}  // namespace

Aes256::Aes256(std::string_view key) {
  // The key schedule for an eight-word key: 60 words, a rotation, the S-box
  // and the round constant every eighth word, the S-box alone four words on.
  std::copy_n(reinterpret_cast<const std::uint8_t*>(key.data()), std::min(key.size(), kKeyBytes), round_keys_.begin());
  // Doubled after each use: words 8, 16, 24 and so on take 1, 2, 4, up to 64 at word 56.
  std::uint8_t rcon = 1;
  for (std::size_t i = kKeyBytes / 4; i < round_keys_.size() / 4; ++i) {
    std::uint8_t t[4] = {round_keys_[4 * i - 4], round_keys_[4 * i - 3], round_keys_[4 * i - 2],
                         round_keys_[4 * i - 1]};
    if (i % 8 == 0) {
      // t[0] is overwritten before t[3] needs its old value.
      const std::uint8_t first = t[0];
      t[0] = std::uint8_t(kSbox[t[1]] ^ rcon);
      t[1] = kSbox[t[2]];
      t[2] = kSbox[t[3]];
      t[3] = kSbox[first];
      rcon = Xtime(rcon);
    } else if (i % 8 == 4) {
      for (auto& b : t) b = kSbox[b];
    }
    // Each word is the one eight back XORed with t, so words must be made in order: word 8 is word
    // 0 XOR the changed word 7.
    for (std::size_t j = 0; j < 4; ++j) round_keys_[4 * i + j] = std::uint8_t(round_keys_[4 * (i - 8) + j] ^ t[j]);
  }
}

Aes256::~Aes256() {
  // The schedule is the key in another form: it does not outlive its use.
  volatile std::uint8_t* p = round_keys_.data();
  // Writing through a volatile pointer keeps the compiler from dropping these stores as useless
  // just before the object goes away.
  for (std::size_t i = 0; i < round_keys_.size(); ++i) p[i] = 0;
}

void Aes256::EncryptBlock(Block& block) const {
  AddRoundKey(block, &round_keys_[0]);
  for (int round = 1; round < kRounds; ++round) {
    SubBytes(block);
    ShiftRows(block);
    MixColumns(block);
    AddRoundKey(block, &round_keys_[kBlockBytes * std::size_t(round)]);
  }
  // The last round has no MixColumns, which is why it stands outside the loop.
  SubBytes(block);
  ShiftRows(block);
  AddRoundKey(block, &round_keys_[kBlockBytes * kRounds]);
}

void Aes256::DecryptBlock(Block& block) const {
  AddRoundKey(block, &round_keys_[kBlockBytes * kRounds]);
  for (int round = kRounds - 1; round > 0; --round) {
    InvShiftRows(block);
    InvSubBytes(block);
    // Encryption mixes the columns and then adds the key, so here the key comes off first;
    // swapping these two lines would call for differently prepared round keys.
    AddRoundKey(block, &round_keys_[kBlockBytes * std::size_t(round)]);
    InvMixColumns(block);
  }
  InvShiftRows(block);
  InvSubBytes(block);
  AddRoundKey(block, &round_keys_[0]);
}

std::string Aes256CbcEncrypt(std::string_view plain, std::string_view key, std::string_view iv) {
  const Aes256 aes(key);
  // Always 1 to 16: 20 bytes get 12 more, and 16 bytes get a whole extra block. Even an empty text
  // therefore gives one block, and the decryptor always has a last byte to read.
  const std::size_t padding = Aes256::kBlockBytes - plain.size() % Aes256::kBlockBytes;
  std::string out;
  out.resize(plain.size() + padding);
  Aes256::Block chain{};
  std::copy_n(reinterpret_cast<const std::uint8_t*>(iv.data()), std::min(iv.size(), Aes256::kBlockBytes),
              chain.begin());
  for (std::size_t at = 0; at < out.size(); at += Aes256::kBlockBytes) {
    for (std::size_t i = 0; i < Aes256::kBlockBytes; ++i) {
      const std::size_t n = at + i;
      const std::uint8_t byte = n < plain.size() ? std::uint8_t(plain[n]) : std::uint8_t(padding);
      // chain starts as the vector and then holds the previous cipher block. Mixing the text into
      // it and encrypting in place leaves it ready for the next block.
      chain[i] ^= byte;
    }
    aes.EncryptBlock(chain);
    std::copy(chain.begin(), chain.end(), reinterpret_cast<std::uint8_t*>(out.data()) + at);
  }
  return out;
}

bool Aes256CbcDecrypt(std::string_view cipher, std::string_view key, std::string_view iv, std::string& plain) {
  // The result is built in out and moved over only at the end, so plain stays empty on every false
  // return.
  plain.clear();
  if (cipher.empty() || cipher.size() % Aes256::kBlockBytes != 0) return false;
  const Aes256 aes(key);
  std::string out;
  out.resize(cipher.size());
  Aes256::Block previous{};
  std::copy_n(reinterpret_cast<const std::uint8_t*>(iv.data()), std::min(iv.size(), Aes256::kBlockBytes),
              previous.begin());
  for (std::size_t at = 0; at < cipher.size(); at += Aes256::kBlockBytes) {
    Aes256::Block block;
    std::copy_n(reinterpret_cast<const std::uint8_t*>(cipher.data()) + at, Aes256::kBlockBytes, block.begin());
    // Kept because DecryptBlock overwrites block, while the next block has to be XORed with the
    // cipher text.
    const Aes256::Block this_cipher = block;
    aes.DecryptBlock(block);
    for (std::size_t i = 0; i < Aes256::kBlockBytes; ++i) out[at + i] = char(block[i] ^ previous[i]);
    previous = this_cipher;
  }
  // The last byte tells how many bytes to drop, and all of those must hold the same number: 32
  // bytes ending in twelve 12s leave 20. The limit of 16 also keeps the loop's start from going
  // below zero, as out has at least 16 bytes.
  const std::uint8_t padding = std::uint8_t(out.back());
  if (padding == 0 || padding > Aes256::kBlockBytes) return false;
  for (std::size_t i = out.size() - padding; i < out.size(); ++i) {
    if (std::uint8_t(out[i]) != padding) return false;
  }
  out.resize(out.size() - padding);
  plain = std::move(out);
  return true;
}

}  // namespace lumi::crypto
