/*
 * Tests that RemovePkcs7Padding trims a padded buffer to its expected length or throws
 * CryptoError, and that a rejected buffer is left unchanged. Buffers are built as runs of 'x'
 * whose last bytes are overwritten with a chosen tail. The value-driven cases run through one
 * parameterized test. A separate test checks that empty buffers, and any length that is not a
 * multiple of 16, are rejected before the padding is read.
 */
#include "crypto/pkcs7.hpp"

#include <gtest/gtest.h>

#include <algorithm>
#include <ostream>
#include <string>

#include "crypto/crypto_error.hpp"

namespace codevault::crypto {
namespace {

using Bytes = std::vector<std::uint8_t>;

// `length` bytes of 'x' that end in `tail`.
Bytes BlocksEndingWith(std::size_t length, const Bytes& tail) {
  Bytes blocks(length, 'x');
  // Copying through reverse iterators lines the tail's last byte up with the buffer's last byte.
  // For length 32 and tail {02, 02, 01}, bytes 29 to 31 become 02 02 01 and the other 29 stay 'x'.
  std::copy(tail.rbegin(), tail.rend(), blocks.rbegin());
  return blocks;
}

// Sixteen bytes of 16 with the first one changed to 15.
Bytes SixteenWithOneBad() {
  Bytes tail(16, 0x10);
  // Index 0 is the padding byte farthest from the end. Only a check that compares all sixteen
  // bytes against n catches it.
  tail[0] = 0x0F;
  return tail;
}

struct PaddingCase {
  const char* name;
  Bytes blocks;
  int expectedLength;  // -1: rejected
};

// GoogleTest prints the case by its name instead of dumping the byte vector.
void PrintTo(const PaddingCase& c, std::ostream* out) { *out << c.name; }

class Pkcs7Test : public ::testing::TestWithParam<PaddingCase> {};

TEST_P(Pkcs7Test, RemovesValidPaddingAndRejectsEverythingElse) {
  const PaddingCase& c = GetParam();
  Bytes data = c.blocks;
  if (c.expectedLength < 0) {
    EXPECT_THROW(RemovePkcs7Padding(data), CryptoError);
    // A rejected buffer must come back byte for byte, so the throw has to come before any
    // trimming.
    EXPECT_EQ(data, c.blocks);
  } else {
    RemovePkcs7Padding(data);
    // A valid case keeps exactly the first expectedLength bytes of the original.
    EXPECT_EQ(data, Bytes(c.blocks.begin(), c.blocks.begin() + c.expectedLength));
  }
}

// The case names become the test names. In "one_after_twos" only the final 01 counts as padding,
// and the 02 bytes before it stay as data.
INSTANTIATE_TEST_SUITE_P(
    Paddings, Pkcs7Test,
    ::testing::Values(
        PaddingCase{"one", BlocksEndingWith(32, {0x01}), 31},
        PaddingCase{"one_after_twos", BlocksEndingWith(32, {0x02, 0x02, 0x01}), 31},
        PaddingCase{"three", BlocksEndingWith(32, {0x03, 0x03, 0x03}), 29},
        PaddingCase{"whole_block", BlocksEndingWith(32, Bytes(16, 0x10)), 16},
        PaddingCase{"zero", BlocksEndingWith(32, {0x00}), -1},
        PaddingCase{"seventeen", BlocksEndingWith(32, {0x11}), -1},
        // Only the bound of 16 turns these away: every one of the n bytes equals n.
        PaddingCase{"seventeen_over_two_blocks", BlocksEndingWith(32, Bytes(17, 0x11)), -1},
        PaddingCase{"seventeen_in_one_block", Bytes(16, 0x11), -1},  // n beyond the data
        PaddingCase{"high", BlocksEndingWith(32, {0xFF}), -1},
        PaddingCase{"three_with_bad_first", BlocksEndingWith(32, {0x04, 0x03, 0x03}), -1},
        PaddingCase{"three_with_bad_middle", BlocksEndingWith(32, {0x03, 0x02, 0x03}), -1},
        PaddingCase{"sixteen_with_one_bad", BlocksEndingWith(32, SixteenWithOneBad()), -1}),
    [](const auto& testInfo) { return std::string(testInfo.param.name); });

TEST(Pkcs7LengthTest, RejectsEmptyAndPartialBlocks) {
  // The bytes are 0x01, which would be valid one-byte padding. Only the length test can turn these
  // buffers away.
  for (const std::size_t length : {0U, 1U, 15U, 17U, 33U}) {
    Bytes data(length, 0x01);
    EXPECT_THROW(RemovePkcs7Padding(data), CryptoError) << length << " bytes";
  }
}

}  // namespace
}  // namespace codevault::crypto
