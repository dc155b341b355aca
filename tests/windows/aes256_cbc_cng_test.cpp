// AES-256-CBC block decryption through CNG.
#include <gtest/gtest.h>

#include <array>
#include <cstdint>
#include <numeric>
#include <vector>

#include "crypto/aes256_cbc.hpp"
#include "crypto/crypto_error.hpp"
#include "support/test_cipher.hpp"

namespace codevault::crypto {
namespace {

using testing::Bytes;
using testing::FromHex;

// Takes the first Aes256KeyLength bytes. The source must hold at least that many.
std::array<std::uint8_t, Aes256KeyLength> KeyOf(const Bytes& bytes) {
  std::array<std::uint8_t, Aes256KeyLength> key{};
  std::copy_n(bytes.begin(), key.size(), key.begin());
  return key;
}

std::array<std::uint8_t, AesBlockLength> IvOf(const Bytes& bytes) {
  std::array<std::uint8_t, AesBlockLength> iv{};
  std::copy_n(bytes.begin(), iv.size(), iv.begin());
  return iv;
}

TEST(Aes256CbcCng, DecryptsTheNistExample) {
  // NIST SP 800-38A, F.2.6 CBC-AES256.Decrypt.
  const auto key =
      KeyOf(FromHex("603deb1015ca71be2b73aef0857d77811f352c073b6108d72d9810a30914dff4"));
  const auto iv = IvOf(FromHex("000102030405060708090a0b0c0d0e0f"));
  const Bytes ciphertext = FromHex(
      "f58c4c04d6e5f1ba779eabfb5f7bfbd69cfc4e967edb808d679f777bc6702c7d"
      "39f23369a9d9bacfa530e26304231461b2eb05e2c39be9fcda6c19078c6a9d1b");
  const Bytes plaintext = FromHex(
      "6bc1bee22e409f96e93d7e117393172aae2d8a571e03ac9c9eb76fac45af8e51"
      "30c81c46a35ce411e5fbc1191a0a52eff69f2445df4f9b17ad2b417be66c3710");

  // Decrypting the four published ciphertext blocks must give the four published plaintext blocks.
  EXPECT_EQ(DecryptAes256CbcBlocks(key, iv, ciphertext), plaintext);
}

TEST(Aes256CbcCng, UndoesTheIndependentEncryptionAndKeepsTheCallersIv) {
  Bytes keyBytes(32);
  // The key bytes run 0x40, 0x41, up to 0x5F.
  std::iota(keyBytes.begin(), keyBytes.end(), std::uint8_t{0x40});
  const auto key = KeyOf(keyBytes);
  const auto iv = IvOf(FromHex("f0e1d2c3b4a5968778695a4b3c2d1e0f"));
  // A copy of the IV, kept to show that decryption does not change the caller's IV.
  const auto ivBefore = iv;
  for (std::size_t blocks : {1u, 3u, 7u}) {
    Bytes plaintext(blocks * AesBlockLength);
    // Each plaintext starts at the block count, so the runs differ. For 7 blocks that is 112 bytes
    // counting 7, 8, up to 118.
    std::iota(plaintext.begin(), plaintext.end(), std::uint8_t{static_cast<std::uint8_t>(blocks)});
    // The ciphertext comes from the test support's own encryption, so the decryption under test
    // must undo a separate implementation.
    const Bytes ciphertext = testing::EncryptBlocks(key, iv, plaintext);

    EXPECT_EQ(DecryptAes256CbcBlocks(key, iv, ciphertext), plaintext) << blocks << " blocks";
    EXPECT_EQ(iv, ivBefore);
  }
}

// Key and IV whose contents play no part: the tests below check only how lengths are handled.
constexpr std::array<std::uint8_t, Aes256KeyLength> AnyKey{};
constexpr std::array<std::uint8_t, AesBlockLength> AnyIv{};

TEST(Aes256CbcCng, EmptyCiphertextGivesEmptyPlaintext) {
  EXPECT_TRUE(DecryptAes256CbcBlocks(AnyKey, AnyIv, {}).empty());
}

TEST(Aes256CbcCng, RejectsPartialBlocks) {
  // Every length here is not a whole number of 16-byte blocks, so each must throw CryptoError.
  for (std::size_t length : {1u, 15u, 17u, 47u}) {
    const Bytes ciphertext(length, 0x5a);
    EXPECT_THROW(DecryptAes256CbcBlocks(AnyKey, AnyIv, ciphertext), CryptoError)
        << length << " bytes";
  }
}

}  // namespace
}  // namespace codevault::crypto
