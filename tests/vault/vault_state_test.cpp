/*
 * Tests the state a Vault exposes. A new vault holds its own copy of the built-in sealed bytes and
 * no plaintext. GetMessageText maps each plaintext byte to one character and changes nothing.
 * LoadSealedMessage decodes Base64 while skipping whitespace, and on bad input throws FormatError
 * and leaves both the sealed bytes and the plaintext as they were.
 */
#include <gtest/gtest.h>

#include "sealed_message.hpp"
#include "text/ascii.hpp"
#include "text/format_error.hpp"
#include "vault.hpp"

namespace codevault {
namespace {

using Bytes = Vault::Bytes;

// The built-in message as a vector, so it can be compared with SealedMessage directly.
const Bytes kBuiltIn(BuiltInSealedMessage.begin(), BuiltInSealedMessage.end());

TEST(VaultStateTest, NewVaultHoldsTheBuiltInMessageAndNothingOpened) {
  const Vault vault;
  EXPECT_EQ(vault.SealedMessage, kBuiltIn);
  EXPECT_FALSE(vault.Plaintext.has_value());
  EXPECT_EQ(vault.GetMessageText(), u"");
}

TEST(VaultStateTest, EveryVaultHasItsOwnCopy) {
  Vault changed;
  const Vault other;
  // The Base64 text "AAEC" decodes to the three bytes 00 01 02.
  changed.LoadSealedMessage(u"AAEC");
  EXPECT_EQ(changed.SealedMessage, (Bytes{0, 1, 2}));
  EXPECT_EQ(other.SealedMessage, kBuiltIn);
  // A vault made after another was changed still starts from the built-in bytes.
  EXPECT_EQ(Vault().SealedMessage, kBuiltIn);
}

TEST(VaultStateTest, MessageTextDecodesAsciiByteByByte) {
  const std::u16string r(text::AsciiReplacementText);
  const struct {
    Bytes plaintext;
    std::u16string expected;
  } cases[] = {
      {{}, u""},
      {{'H', 'i', ' ', '~'}, u"Hi ~"},
      {{'a', 0x00, 'b'}, std::u16string(u"a\0b", 3)},
      {{'\t', '\r', '\n', 0x7F}, u"\t\r\n\x7F"},
      {{'x', 0xC3, 0xA9, 'y'}, u"x" + r + r + u"y"},
      {{0x80, 0xFF}, r + r},
  };
  // The two bytes C3 A9 give two replacement texts rather than one decoded character, so the
  // plaintext is read as single bytes and not as UTF-8.
  for (const auto& c : cases) {
    Vault vault;
    vault.Plaintext = c.plaintext;
    EXPECT_EQ(vault.GetMessageText(), c.expected);
    EXPECT_EQ(vault.GetMessageText(), c.expected) << "a second call must not differ";
    // Reading the text twice gives the same result and leaves Plaintext unchanged.
    EXPECT_EQ(vault.Plaintext, c.plaintext);
  }
}

TEST(VaultStateTest, LoadsBase64WhateverItsLengthAndSpacing) {
  const struct {
    std::u16string_view base64;
    Bytes expected;
  } cases[] = {
      {u"AAECAwQF", {0, 1, 2, 3, 4, 5}},
      {u" AA EC\tAw\r\nQF \n", {0, 1, 2, 3, 4, 5}},
      {u"", {}},
      {u" \t\r\n", {}},
      {u"/w==", {0xFF}},  // shorter than an IV: stored all the same
  };
  for (const auto& c : cases) {
    Vault vault;
    vault.LoadSealedMessage(c.base64);
    EXPECT_EQ(vault.SealedMessage, c.expected);
  }
}

TEST(VaultStateTest, BadBase64KeepsTheOldBytesAndThePlaintext) {
  // Each of these inputs throws: a character outside the alphabet, three characters, a lone data
  // character before padding, and a non-ASCII letter.
  for (const std::u16string_view bad : {u"AA*C", u"AAE", u"A===", u"AAEC\u00E9AAA"}) {
    Vault vault;
    vault.Plaintext = Bytes{'o', 'k'};
    EXPECT_THROW(vault.LoadSealedMessage(bad), text::FormatError);
    EXPECT_EQ(vault.SealedMessage, kBuiltIn);
    EXPECT_EQ(vault.GetMessageText(), u"ok");
  }
}

}  // namespace
}  // namespace codevault
