/*
 * Tests Vault::TryDecrypt on sealed messages laid out as a 16-byte IV followed by ciphertext
 * blocks. The fixture builds these messages itself, so each test controls the plaintext padding
 * exactly. Seal encrypts with the first 32 bytes of a fixed 48-byte key digest. MessageWithPadding
 * builds padded plaintext in which each pad byte equals the pad length. The tests check that valid
 * padding is stripped and that every failure leaves the output empty while the inputs stay
 * unchanged.
 */
#include <gtest/gtest.h>

#include <numeric>

#include "support/test_cipher.hpp"
#include "vault.hpp"

namespace codevault {
namespace {

using testing::Bytes;
using testing::EncryptBlocks;

// Seals chosen plaintext blocks (padding included, or deliberately broken) under a
// known key digest, the way the vault's sealed messages are laid out: IV, then blocks.
class TryDecryptTest : public ::testing::Test {
 protected:
  // The key digest holds 1 to 48 and the IV holds 0xA0 to 0xAF, so every run seals the same bytes.
  TryDecryptTest() : keyDigest_(48), iv_(16) {
    std::iota(keyDigest_.begin(), keyDigest_.end(), std::uint8_t{1});
    std::iota(iv_.begin(), iv_.end(), std::uint8_t{0xA0});
  }

  Bytes Seal(const Bytes& blocks) const {
    Bytes sealed = iv_;
    const Bytes ciphertext = EncryptBlocks(std::span(keyDigest_).first(32), iv_, blocks);
    sealed.insert(sealed.end(), ciphertext.begin(), ciphertext.end());
    return sealed;
  }

  // Fills the message with 'a' to 'z' in a cycle, then sets each pad byte to the pad count; for 40
  // bytes in 3 blocks that is 48 - 40 = 8 bytes of 0x08. Every call keeps messageLength below
  // blockCount * 16, so the pad is always 1 to 16.
  static Bytes MessageWithPadding(std::size_t messageLength, std::size_t blockCount) {
    Bytes blocks(blockCount * 16, 0);
    for (std::size_t i = 0; i < messageLength; ++i)
      blocks[i] = static_cast<std::uint8_t>('a' + i % 26);
    const auto pad = static_cast<std::uint8_t>(blocks.size() - messageLength);
    std::fill(blocks.begin() + static_cast<std::ptrdiff_t>(messageLength), blocks.end(), pad);
    return blocks;
  }

  Vault vault_;
  Bytes keyDigest_;
  Bytes iv_;
};

TEST_F(TryDecryptTest, OpensValidPaddingsOfOneAndSixteen) {
  // The lengths 47, 32 and 38 give pads of 1, 16 (a whole block of 0x10) and 10.
  for (const std::size_t messageLength : {47U, 32U, 38U}) {
    const Bytes blocks = MessageWithPadding(messageLength, 3);
    std::optional<Bytes> plaintext;
    ASSERT_TRUE(vault_.TryDecrypt(keyDigest_, Seal(blocks), plaintext)) << messageLength;
    ASSERT_TRUE(plaintext.has_value());
    EXPECT_EQ(*plaintext,
              Bytes(blocks.begin(), blocks.begin() + static_cast<std::ptrdiff_t>(messageLength)));
  }
}

TEST_F(TryDecryptTest, AcceptsAnyWholeNumberOfBlocks) {
  for (const std::size_t blockCount : {1U, 2U, 5U}) {
    const Bytes blocks = MessageWithPadding(blockCount * 16 - 5, blockCount);
    std::optional<Bytes> plaintext;
    ASSERT_TRUE(vault_.TryDecrypt(keyDigest_, Seal(blocks), plaintext)) << blockCount;
    EXPECT_EQ(plaintext->size(), blockCount * 16 - 5);
  }
}

TEST_F(TryDecryptTest, UsesOnlyTheFirst32BytesOfTheKeyDigest) {
  const Bytes sealed = Seal(MessageWithPadding(40, 3));
  Bytes otherTail = keyDigest_;
  // Only bytes 32 to 47 are flipped, so the two digests share the first 32 bytes.
  for (std::size_t i = 32; i < 48; ++i) otherTail[i] ^= 0xFF;
  std::optional<Bytes> first;
  std::optional<Bytes> second;
  ASSERT_TRUE(vault_.TryDecrypt(keyDigest_, sealed, first));
  ASSERT_TRUE(vault_.TryDecrypt(otherTail, sealed, second));
  EXPECT_EQ(first, second);
}

TEST_F(TryDecryptTest, TurnsAwayAWrongKey) {
  const Bytes sealed = Seal(MessageWithPadding(40, 3));
  Bytes wrongKey = keyDigest_;
  wrongKey[0] ^= 0x01;
  // The output is preset so the test can see that a failure resets it to nullopt.
  std::optional<Bytes> plaintext = Bytes{1, 2, 3};
  EXPECT_FALSE(vault_.TryDecrypt(wrongKey, sealed, plaintext));
  EXPECT_FALSE(plaintext.has_value());
}

TEST_F(TryDecryptTest, FailsWithNoneForEveryMalformedSealedMessage) {
  const Bytes good = Seal(MessageWithPadding(40, 3));
  // Overwrites the end of the pad block of a 32-byte message; for example, {0x07, 0x03, 0x03} ends
  // in 3, but the byte before the two threes is not a 3.
  auto lastBlockEndingWith = [&](Bytes tail) {
    Bytes blocks = MessageWithPadding(32, 3);
    std::copy(tail.begin(), tail.end(), blocks.end() - static_cast<std::ptrdiff_t>(tail.size()));
    return Seal(blocks);
  };
  // The lengths cover no IV, a partial IV, an IV with no block, 40 bytes (not a whole number of
  // blocks) and one byte past a valid message. The pad values cover 0, 17 and 0xFF, all outside 1
  // to 16.
  const struct {
    const char* name;
    Bytes sealed;
  } cases[] = {
      {"empty", {}},
      {"one byte", Bytes(1, 7)},
      {"fifteen bytes", Bytes(good.begin(), good.begin() + 15)},
      {"only an IV", Bytes(good.begin(), good.begin() + 16)},
      {"40 bytes", Bytes(good.begin(), good.begin() + 40)},
      {"65 bytes",
       [&] {
         Bytes b = good;
         b.push_back(0);
         return b;
       }()},
      {"last byte 0", lastBlockEndingWith({0x00})},
      {"last byte 17", lastBlockEndingWith({0x11})},
      {"last byte 0xFF", lastBlockEndingWith({0xFF})},
      {"three not preceded by threes", lastBlockEndingWith({0x07, 0x03, 0x03})},
      {"sixteen with one wrong byte", lastBlockEndingWith([] {
         Bytes b(16, 0x10);
         b[5] = 0x11;
         return b;
       }())},
  };
  for (const auto& c : cases) {
    std::optional<Bytes> plaintext = Bytes{9, 9, 9};
    // The copies confirm that TryDecrypt changes neither the sealed bytes nor the key digest, even
    // when it fails.
    const Bytes sealedBefore = c.sealed;
    const Bytes keyBefore = keyDigest_;
    EXPECT_FALSE(vault_.TryDecrypt(keyDigest_, c.sealed, plaintext)) << c.name;
    EXPECT_FALSE(plaintext.has_value()) << c.name;
    EXPECT_EQ(c.sealed, sealedBefore) << c.name;
    EXPECT_EQ(keyDigest_, keyBefore) << c.name;
  }
}

TEST_F(TryDecryptTest, ReplacesAnEarlierPlaintext) {
  // A 60-byte earlier value must be replaced by the 33-byte plaintext, not merged with it.
  std::optional<Bytes> plaintext = Bytes(60, 0xEE);
  ASSERT_TRUE(vault_.TryDecrypt(keyDigest_, Seal(MessageWithPadding(33, 3)), plaintext));
  EXPECT_EQ(plaintext->size(), 33U);
}

}  // namespace
}  // namespace codevault
