#include "crypto/pkcs7.hpp"

#include <gtest/gtest.h>

#include <algorithm>

#include "crypto/crypto_error.hpp"

namespace codevault::crypto {
namespace {

using Bytes = std::vector<std::uint8_t>;

// A block of fifteen 'A's followed by the given tail, right-aligned into 16 bytes.
Bytes BlockEndingWith(const Bytes& tail) {
  Bytes block(16, 'A');
  std::copy(tail.rbegin(), tail.rend(), block.rbegin());
  return block;
}

struct PaddingCase {
  const char* name;
  Bytes lastBlock;
  int expectedLength;  // -1: rejected
};

class Pkcs7Test : public ::testing::TestWithParam<PaddingCase> {};

TEST_P(Pkcs7Test, RemovesValidPaddingAndRejectsEverythingElse) {
  const PaddingCase& c = GetParam();
  Bytes data = c.lastBlock;
  data.insert(data.begin(), 16, 'x');  // a first block that must survive untouched
  if (c.expectedLength < 0) {
    const Bytes before = data;
    EXPECT_THROW(RemovePkcs7Padding(data), CryptoError);
    EXPECT_EQ(data, before);
  } else {
    RemovePkcs7Padding(data);
    ASSERT_EQ(data.size(), static_cast<std::size_t>(c.expectedLength));
    EXPECT_EQ(Bytes(data.begin(), data.begin() + 16), Bytes(16, 'x'));
  }
}

INSTANTIATE_TEST_SUITE_P(
    Paddings, Pkcs7Test,
    ::testing::Values(PaddingCase{"one", BlockEndingWith({0x01}), 31},
                      PaddingCase{"one_after_twos", BlockEndingWith({0x02, 0x02, 0x01}), 31},
                      PaddingCase{"three", BlockEndingWith({0x03, 0x03, 0x03}), 29},
                      PaddingCase{"whole_block", Bytes(16, 0x10), 16},
                      PaddingCase{"zero", BlockEndingWith({0x00}), -1},
                      PaddingCase{"seventeen", BlockEndingWith({0x11}), -1},
                      PaddingCase{"high", BlockEndingWith({0xFF}), -1},
                      PaddingCase{"three_with_bad_first", BlockEndingWith({0x04, 0x03, 0x03}), -1},
                      PaddingCase{"three_with_bad_middle", BlockEndingWith({0x03, 0x02, 0x03}), -1},
                      PaddingCase{"sixteen_with_one_bad",
                                  [] {
                                    Bytes b(16, 0x10);
                                    b[0] = 0x0F;
                                    return b;
                                  }(),
                                  -1}),
    [](const auto& testInfo) { return std::string(testInfo.param.name); });

TEST(Pkcs7LengthTest, RejectsEmptyAndPartialBlocks) {
  for (const std::size_t length : {0U, 1U, 15U, 17U, 33U}) {
    Bytes data(length, 0x01);
    EXPECT_THROW(RemovePkcs7Padding(data), CryptoError) << length << " bytes";
  }
}

}  // namespace
}  // namespace codevault::crypto
