// Text to and from console code pages; the bytes come from Python's codecs.
#include <gtest/gtest.h>
#include <windows.h>

#include <ostream>
#include <string>

#include "console/code_page_windows.hpp"

namespace codevault::console {
namespace {

struct CodePageCase {
  const char* name;
  unsigned int codePage;
  std::u16string text;
  std::string bytes;
};

void PrintTo(const CodePageCase& entry, std::ostream* out) { *out << entry.name; }

class CodePageTest : public ::testing::TestWithParam<CodePageCase> {};

TEST_P(CodePageTest, EncodesAndDecodesTheCodePagesBytes) {
  // Each case is checked in both directions, so its text and bytes must map exactly onto each
  // other.
  EXPECT_EQ(EncodeForCodePage(GetParam().text, GetParam().codePage), GetParam().bytes);
  EXPECT_EQ(DecodeFromCodePage(GetParam().bytes, GetParam().codePage), GetParam().text);
}

// The 437 case encodes ü and ß to bytes different from their 1252 codes. The last case shows that
// CR and LF pass through unchanged.
INSTANTIATE_TEST_SUITE_P(
    CodePages, CodePageTest,
    ::testing::Values(CodePageCase{"Empty", CP_UTF8, u"", ""},
                      CodePageCase{"Utf8", CP_UTF8, u"Gr\u00fc\u00dfe \u20ac \U0001F600",
                                   "Gr\xc3\xbc\xc3\x9f"
                                   "e \xe2\x82\xac \xf0\x9f\x98\x80"},
                      CodePageCase{"Western1252", 1252, u"Gr\u00fc\u00dfe \u20ac",
                                   "Gr\xfc\xdf"
                                   "e \x80"},
                      CodePageCase{"OemUs437", 437, u"Gr\u00fc\u00dfe",
                                   "Gr\x81\xe1"
                                   "e"},
                      CodePageCase{"LineBreaksKept", 437, u"a\r\nb\n", "a\r\nb\n"}),
    [](const auto& testCase) { return std::string(testCase.param.name); });

TEST(CodePage, CharacterOutsideTheCodePageBecomesItsDefaultCharacter) {
  // The euro sign has no code in page 437 and becomes '?', while the '1' after it is kept.
  EXPECT_EQ(EncodeForCodePage(u"\u20ac1", 437), "?1");
}

TEST(CodePage, InvalidUtf8BecomesReplacementCharacter) {
  // A lone 0xFF is never valid UTF-8. It decodes to U+FFFD while the bytes around it decode
  // normally.
  EXPECT_EQ(DecodeFromCodePage("a\xff"
                               "b",
                               CP_UTF8),
            u"a\uFFFD"
            "b");
}

}  // namespace
}  // namespace codevault::console
