#include <gtest/gtest.h>

#include "code_form.hpp"
#include "support/built_in_vault.hpp"
#include "support/reference_sha384.hpp"
#include "vault.hpp"

namespace codevault {
namespace {

using testing::BuiltInCode;
using testing::BuiltInMessage;

TEST(CodeFormTest, AcceptsExactlySixDecimalDigitUnits) {
  const struct {
    std::u16string code;
    bool accepted;
  } cases[] = {
      {u"604817", true},
      {u"000000", true},
      {u"\u0666\u0660\u0664\u0668\u0661\u0667", true},  // Arabic-Indic digits
      {u"\uFF16\uFF10\uFF14\uFF18\uFF11\uFF17", true},  // full-width digits
      {u"6\u0660\uFF14\u09EA17", true},                 // digits of several scripts mixed
      {u"", false},
      {u"60481", false},
      {u"6048170", false},
      {u"604a17", false},
      {u" 60481", false},
      {u"60481 ", false},
      {u"60481\u00B2", false},                           // superscript two is not category Nd
      {u"\U0001D7CE\U0001D7CF\U0001D7D0", false},        // six units, but surrogates
      {u"\u2460\u2461\u2462\u2463\u2464\u2465", false},  // circled digits are No, not Nd
  };
  for (const auto& c : cases) {
    EXPECT_EQ(HasCodeForm(c.code, Vault::CodeLength), c.accepted)
        << "code of " << c.code.size() << " units";
  }
}

// These run the full derivation, about a second each.
class UnlockTest : public ::testing::Test {
 protected:
  Vault vault_;
};

TEST_F(UnlockTest, TheRightCodeOpensTheMessage) {
  ASSERT_TRUE(vault_.TryUnlock(BuiltInCode));
  EXPECT_EQ(vault_.Plaintext, Vault::Bytes(BuiltInMessage.begin(), BuiltInMessage.end()));
  const std::u16string expected(BuiltInMessage.begin(), BuiltInMessage.end());
  EXPECT_EQ(vault_.GetMessageText(), expected);
}

TEST_F(UnlockTest, WrongCodesOfTheRightFormFailAndClearThePlaintext) {
  // The same digit values in another script pass the form test but derive another key.
  for (const std::u16string_view code :
       {std::u16string_view(u"123456"),
        std::u16string_view(u"\u0666\u0660\u0664\u0668\u0661\u0667")}) {
    vault_.Plaintext = Vault::Bytes{'o', 'l', 'd'};
    EXPECT_FALSE(vault_.TryUnlock(code));
    EXPECT_FALSE(vault_.Plaintext.has_value());
  }
}

TEST_F(UnlockTest, ACodeOfTheWrongFormLeavesAnOpenedMessageInPlace) {
  ASSERT_TRUE(vault_.TryUnlock(BuiltInCode));
  const std::uint64_t before = Vault::Hasher().DiscardedDigestSum();
  EXPECT_FALSE(vault_.TryUnlock(u"60481"));
  EXPECT_EQ(Vault::Hasher().DiscardedDigestSum() - before,
            testing::ReferenceAttemptDiscardedSum(testing::AsBytes("60481")))
      << "the whole derivation runs before the form is tested";
  EXPECT_EQ(vault_.GetMessageText(), std::u16string(BuiltInMessage.begin(), BuiltInMessage.end()));
}

}  // namespace
}  // namespace codevault
