#include "key_derivation.hpp"

#include <gtest/gtest.h>

#include <optional>

#include "support/reference_sha384.hpp"
#include "support/sha384_kernel_params.hpp"
#include "support/test_cipher.hpp"
#include "text/utf8.hpp"
#include "vault.hpp"

namespace codevault {
namespace {

using testing::AsBytes;
using testing::FromHex;
using testing::ReferenceAttemptDiscardedSum;
using testing::ReferenceDiscardedSum;

std::vector<std::uint8_t> ToVector(const crypto::Sha384Digest& d) { return {d.begin(), d.end()}; }

// Reference values: SHA-384 applied three times to the code's UTF-8 bytes, computed
// with Python's hashlib.
TEST(DigestChainTest, ChainsTheCodesUtf8Bytes) {
  const struct {
    std::u16string code;
    std::size_t utf8Length;
    const char* threeRoundsHex;
  } cases[] = {
      {u"123456", 6,
       "06246286a9c78f7382adb72df8baf01ffcfbe43701590204c2e6ad8e474fae03f845bcaaa285080e5b9d839cfd"
       "24fe5a"},
      {u"\u0661\u0662\u0663\u0664\u0665\u0666", 12,
       "82c5bec86626ad234182e7b84512fc69e0b77f40b2b3c3b58b020f3f02e26d1a528195ddd0291f8574b036755d"
       "36d0f8"},
      {u"\uFF11\uFF12\uFF13\uFF14\uFF15\uFF16", 18,
       "fffe17cd86380caff242bb290904024287ff4a96686c18efd17917c0aa0cabbd1aecf49ae1ceb2ae1716e29422"
       "2dbe90"},
      {u"\U0001D7CE", 4,
       "bb2b4719e69e27a13414a46a1cc7528a481f195c0721dcc94112ca903e0c6f6e24fff12743a9a8af7da2b1165c"
       "176afe"},
      // An unpaired surrogate enters as the bytes of U+FFFD.
      {std::u16string(u"1") + char16_t{0xD800} + u"2", 5,
       "be599b1bcb81aebfe1222a401de62870cee23ca49b40164d5b86b01d3c17e7792dceb7faca95bbbd3486074638"
       "811704"},
  };
  for (const auto& c : cases) {
    const std::string utf8 = text::EncodeUtf8(c.code);
    EXPECT_EQ(utf8.size(), c.utf8Length);
    crypto::Sha384 hasher;
    EXPECT_EQ(ToVector(DeriveDigestChain(hasher, AsBytes(utf8), 3, 7)), FromHex(c.threeRoundsHex));
  }
}

// Every link computes its dropped digests of its own new value in full, and they leave
// the chain's result alone.
TEST(DigestChainTest, ComputesEveryDiscardedDigestWithoutChangingTheResult) {
  const std::string input = "123456";
  crypto::Sha384 plain;
  const crypto::Sha384Digest expected = DeriveDigestChain(plain, AsBytes(input), 3, 0);
  for (const int discarded : {0, 1, 4, 5, 16, 100}) {
    crypto::Sha384 hasher;
    EXPECT_EQ(DeriveDigestChain(hasher, AsBytes(input), 3, discarded), expected);
    EXPECT_EQ(hasher.DiscardedDigestSum(), ReferenceDiscardedSum(AsBytes(input), 3, discarded))
        << discarded << " per round";
  }
}

// The full derivation with every kernel this processor has, the way the program runs it:
// each case costs the real 10,100,000 digests.
class DeriveKeyTest : public ::testing::TestWithParam<crypto::Sha384Kernel> {
 protected:
  void SetUp() override {
    if (!crypto::Sha384::KernelAvailable(GetParam())) {
      GTEST_SKIP() << "kernel not available on this processor";
    }
    previous_ = Vault::Hasher().ActiveKernel();
    Vault::Hasher().UseKernel(GetParam());
  }
  void TearDown() override {
    if (previous_) {
      Vault::Hasher().UseKernel(*previous_);
    }
  }

 private:
  // Unset when the test was skipped before switching.
  std::optional<crypto::Sha384Kernel> previous_;
};

// The key proves the 100,000 chained digests; the sum of the dropped digests proves the
// other 10,000,000, each of the value of its own link.
TEST_P(DeriveKeyTest, FullChainMatchesReferenceAndDoesTheFullWork) {
  const struct {
    std::u16string_view code;
    const char* hex;
  } cases[] = {
      {u"123456",
       "9823fb12a9546a27a40e608e5bfa2a916e7ef8fa3043170b2376277516f3a80f0b49b172cf093a15ed8cb175be"
       "cfa464"},
      {u"",
       "2606210bcf838181134f3660667c6fcdc6412e538b7b932e31bcb8222c6421257ab526b6ac2ebe1dbb096c5b2c"
       "b91b0a"},
  };
  Vault vault;
  for (const auto& c : cases) {
    const std::string utf8 = text::EncodeUtf8(c.code);
    const std::uint64_t expectedSum = ReferenceAttemptDiscardedSum(AsBytes(utf8));
    const std::uint64_t before = Vault::Hasher().DiscardedDigestSum();
    EXPECT_EQ(ToVector(vault.DeriveKey(c.code)), FromHex(c.hex));
    EXPECT_EQ(Vault::Hasher().DiscardedDigestSum() - before, expectedSum);
  }
}

INSTANTIATE_TEST_SUITE_P(Kernels, DeriveKeyTest, ::testing::ValuesIn(crypto::AllSha384Kernels),
                         testing::Sha384KernelTestName);

}  // namespace
}  // namespace codevault
