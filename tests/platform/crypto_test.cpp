// The game's own AES-256-CBC and SHA-256 (the web build's, which has no
// cipher library) against published vectors and against OpenSSL, byte for
// byte, so a save moves between the page and the desktop unchanged.
#include <gtest/gtest.h>
#include <openssl/evp.h>

#include <string>

#include "platform/crypto/aes256.h"
#include "platform/crypto/sha256.h"
#include "platform/random.h"

namespace lumi::crypto {
namespace {

std::string Unhex(std::string_view hex) {
  std::string out;
  for (std::size_t i = 0; i < hex.size(); i += 2) out.push_back(char(std::stoi(std::string(hex.substr(i, 2)), nullptr, 16)));
  return out;
}

std::string Hex(std::string_view bytes) {
  static constexpr char kHex[] = "0123456789abcdef";
  std::string out;
  for (unsigned char c : bytes) {
    out.push_back(kHex[c >> 4]);
    out.push_back(kHex[c & 15]);
  }
  return out;
}

std::string OpenSslEncrypt(std::string_view plain, std::string_view key, std::string_view iv) {
  EVP_CIPHER_CTX* ctx = EVP_CIPHER_CTX_new();
  std::string out(plain.size() + 16, '\0');
  int n = 0, tail = 0;
  EVP_EncryptInit_ex(ctx, EVP_aes_256_cbc(), nullptr, reinterpret_cast<const unsigned char*>(key.data()),
                     reinterpret_cast<const unsigned char*>(iv.data()));
  EVP_EncryptUpdate(ctx, reinterpret_cast<unsigned char*>(out.data()), &n,
                    reinterpret_cast<const unsigned char*>(plain.data()), int(plain.size()));
  EVP_EncryptFinal_ex(ctx, reinterpret_cast<unsigned char*>(out.data()) + n, &tail);
  EVP_CIPHER_CTX_free(ctx);
  out.resize(std::size_t(n + tail));
  return out;
}

std::string OpenSslSha256(std::string_view bytes) {
  unsigned char digest[32];
  unsigned int length = 0;
  EVP_Digest(bytes.data(), bytes.size(), digest, &length, EVP_sha256(), nullptr);
  return Hex(std::string_view(reinterpret_cast<const char*>(digest), length));
}

std::string RandomBytes(RandomStream& random, std::size_t n) {
  std::string out(n, '\0');
  for (char& c : out) c = char(random.NextU32());
  return out;
}

TEST(Crypto, PublishedVectors) {
  // FIPS-197 appendix C.3: one AES-256 block.
  const Aes256 aes(Unhex("000102030405060708090a0b0c0d0e0f101112131415161718191a1b1c1d1e1f"));
  Aes256::Block block;
  const std::string plain = Unhex("00112233445566778899aabbccddeeff");
  std::copy(plain.begin(), plain.end(), block.begin());
  aes.EncryptBlock(block);
  EXPECT_EQ(Hex(std::string_view(reinterpret_cast<const char*>(block.data()), 16)), "8ea2b7ca516745bfeafc49904b496089");
  aes.DecryptBlock(block);
  EXPECT_EQ(std::string(block.begin(), block.end()), plain);

  // SP 800-38A F.2.5: the four blocks of the CBC example (then a block of padding).
  const std::string key = Unhex("603deb1015ca71be2b73aef0857d77811f352c073b6108d72d9810a30914dff4");
  const std::string iv = Unhex("000102030405060708090a0b0c0d0e0f");
  const std::string text = Unhex(
      "6bc1bee22e409f96e93d7e117393172aae2d8a571e03ac9c9eb76fac45af8e5130c81c46a35ce411e5fbc1191a0a52eff69f2445df4f9b17ad2b417be66c3710");
  EXPECT_EQ(Hex(Aes256CbcEncrypt(text, key, iv).substr(0, 64)),
            "f58c4c04d6e5f1ba779eabfb5f7bfbd69cfc4e967edb808d679f777bc6702c7d39f23369a9d9bacfa530e26304231461b2eb05e2c39be9fcda6c19078c6a9d1b");

  // FIPS 180-4 examples, and the two lengths either side of a second padding block.
  EXPECT_EQ(Sha256Hex(""), "e3b0c44298fc1c149afbf4c8996fb92427ae41e4649b934ca495991b7852b855");
  EXPECT_EQ(Sha256Hex("abc"), "ba7816bf8f01cfea414140de5dae2223b00361a396177a9cb410ff61f20015ad");
  EXPECT_EQ(Sha256Hex("abcdbcdecdefdefgefghfghighijhijkijkljklmklmnlmnomnopnopq"),
            "248d6a61d20638b8e5c026930c3e6039a33ce45964ff2167f6ecedd419db06c1");
  EXPECT_EQ(Sha256Hex(std::string(1000000, 'a')), "cdc76e5c9914fb9281a1c7e284d73e67f1809a48a497200e046d39ccc7112cd0");
}

TEST(Crypto, AgreesWithOpenSslAtEveryLengthAroundTheBlocks) {
  RandomStream random(7);
  const std::string key = RandomBytes(random, 32);
  const std::string iv = RandomBytes(random, 16);
  // Every length up to a few blocks, then ones about the size of a save and
  // across SHA-256's 55/56/64-byte boundaries in many chunkings.
  std::vector<std::size_t> lengths;
  for (std::size_t n = 0; n <= 130; ++n) lengths.push_back(n);
  for (std::size_t n : {1000u, 4095u, 4096u, 4097u, 65536u}) lengths.push_back(n);
  for (std::size_t n : lengths) {
    const std::string plain = RandomBytes(random, n);
    const std::string ours = Aes256CbcEncrypt(plain, key, iv);
    ASSERT_EQ(Hex(ours), Hex(OpenSslEncrypt(plain, key, iv))) << n << " bytes";
    std::string back;
    ASSERT_TRUE(Aes256CbcDecrypt(ours, key, iv, back)) << n;
    EXPECT_EQ(back, plain) << n;
    ASSERT_EQ(Sha256Hex(plain), OpenSslSha256(plain)) << n;
    Sha256 pieces;
    for (std::size_t at = 0; at < n; at += 1 + at % 13) pieces.Update(std::string_view(plain).substr(at, 1 + at % 13));
    const Sha256::Digest d = pieces.Finish();
    EXPECT_EQ(Hex(std::string_view(reinterpret_cast<const char*>(d.data()), d.size())), OpenSslSha256(plain)) << n;
  }
}

TEST(Crypto, RefusesWhatIsNotItsCipherText) {
  const std::string key(32, 'k'), iv(16, 'i');
  const std::string text = "a save of some length";
  const std::string good = Aes256CbcEncrypt(text, key, iv);
  std::string last_changed = good;
  last_changed.back() = char(last_changed.back() ^ 1);
  struct Case {
    const char* what;
    std::string cipher;
  };
  const Case cases[] = {
      {"nothing", ""},
      {"not whole blocks", good.substr(0, 17)},
      {"the last byte changed", last_changed},
  };
  for (const Case& c : cases) {
    std::string plain = "left over";
    EXPECT_FALSE(Aes256CbcDecrypt(c.cipher, key, iv, plain)) << c.what;
    EXPECT_TRUE(plain.empty()) << c.what;
  }
  // Under another key the padding is almost always wrong; whatever comes
  // out, it is never the text.
  std::string plain;
  Aes256CbcDecrypt(good, std::string(32, 'K'), iv, plain);
  EXPECT_NE(plain, text);
}

}  // namespace
}  // namespace lumi::crypto
