// The arguments Main receives from a Windows command line.
#include <windows.h>
// windows.h first: shellapi.h relies on its types.
#include <gtest/gtest.h>
#include <shellapi.h>

#include <memory>
#include <ostream>
#include <string>
#include <vector>

#include "entry_windows.hpp"

namespace codevault::windows_entry {
namespace {

struct ArgumentVectorFree {
  // The array that CommandLineToArgvW returns is released with LocalFree.
  void operator()(wchar_t** vector) const noexcept { LocalFree(vector); }
};

// The platform's split of the line, then our conversion, as the entry does it.
std::vector<std::u16string> ArgumentsOf(const wchar_t* commandLine) {
  int count = 0;
  const std::unique_ptr<wchar_t*, ArgumentVectorFree> vector(
      CommandLineToArgvW(commandLine, &count));
  // A null array means the split failed, and count cannot be trusted.
  if (!vector) {
    throw std::runtime_error("CommandLineToArgvW failed");
  }
  // The whole vector goes in, program name included at index 0, and the function returns what
  // follows it.
  return ArgumentsAfterProgramName(std::span<wchar_t* const>(vector.get(), count));
}

struct CommandLineCase {
  const char* name;
  const wchar_t* commandLine;
  std::vector<std::u16string> arguments;
};

void PrintTo(const CommandLineCase& entry, std::ostream* out) { *out << entry.name; }

class CommandLineTest : public ::testing::TestWithParam<CommandLineCase> {};

TEST_P(CommandLineTest, GivesEveryArgumentAfterTheProgramName) {
  EXPECT_EQ(ArgumentsOf(GetParam().commandLine), GetParam().arguments);
}

// The escaping cases follow the platform's rules. A backslash before a quote makes the quote
// literal, a pair of backslashes before a closing quote gives one backslash, and a backslash
// anywhere else stays as written. Quoted spaces stay inside an argument, and runs of unquoted
// spaces separate arguments.
INSTANTIATE_TEST_SUITE_P(
    Lines, CommandLineTest,
    ::testing::Values(
        CommandLineCase{"NameOnly", L"codevault.exe", {}},
        CommandLineCase{"QuotedNameWithSpaces", L"\"C:\\Program Files\\codevault.exe\"", {}},
        CommandLineCase{"Plain", L"codevault.exe 604817 two", {u"604817", u"two"}},
        CommandLineCase{"QuotedWithSpaces",
                        L"\"C:\\Program Files\\codevault.exe\" \"two words\"   x",
                        {u"two words", u"x"}},
        CommandLineCase{"EmptyQuotes", L"codevault.exe \"\" x \"\"", {u"", u"x", u""}},
        CommandLineCase{"EscapedQuoteAndBackslashes",
                        L"codevault.exe a\\\"b \"c\\\\\" d\\e",
                        {u"a\"b", u"c\\", u"d\\e"}},
        CommandLineCase{"NonAscii",
                        L"codevault.exe Gr\u00fc\u00dfe \u043a\u043e\u0434 \U0001F600",
                        {u"Gr\u00fc\u00dfe", u"\u043a\u043e\u0434", u"\U0001F600"}},
        // UTF-16 units are copied, not decoded: an unpaired surrogate stays as it is.
        CommandLineCase{"UnpairedSurrogate", L"codevault.exe a\xD800z", {u"a\xD800z"}}),
    [](const auto& testCase) { return std::string(testCase.param.name); });

TEST(ArgumentsAfterProgramName, NoVectorGivesNoArguments) {
  // An empty span has no program name to skip, so the result is empty rather than an error.
  EXPECT_TRUE(ArgumentsAfterProgramName({}).empty());
}

}  // namespace
}  // namespace codevault::windows_entry
