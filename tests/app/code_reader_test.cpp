// ReadCode on standard input from a pipe: what comes back for each way a line can end, and
// for the end of the input, which must not be mistaken for an empty line.
#include "code_reader.hpp"

#include <gtest/gtest.h>
#include <unistd.h>

#include <string>
#include <vector>

#include "console/standard_stream_redirect.hpp"
#include "display_texts.hpp"

namespace codevault {
namespace {

using console::test_support::Pipe;
using console::test_support::StandardStreamRedirect;

[[maybe_unused]] const bool standardDescriptorsTaken =
    console::test_support::TakeStandardDescriptors();

const std::u16string EndOfInput(EndOfInputText);

struct InputCase {
  const char* name;
  std::string input;
  // Every code read until the end of the input, the end-of-input text included: the
  // console keeps one input buffer per process, so no case leaves bytes for the next.
  std::vector<std::u16string> codes;
};

void PrintTo(const InputCase& entry, std::ostream* out) { *out << entry.name; }

class ReadCodeFromAPipe : public ::testing::TestWithParam<InputCase> {};

TEST_P(ReadCodeFromAPipe, GivesEachLineWithoutItsTerminatorThenTheEndOfInputText) {
  Pipe input;
  const std::string& bytes = GetParam().input;
  ASSERT_EQ(::write(input.writeEnd, bytes.data(), bytes.size()),
            static_cast<ssize_t>(bytes.size()));
  input.CloseWriteEnd();
  const StandardStreamRedirect redirect(STDIN_FILENO, input.readEnd);

  CodeReader reader;
  std::vector<std::u16string> codes;
  for (std::size_t read = 0; read < GetParam().codes.size(); ++read) {
    codes.push_back(reader.ReadCode());
  }
  EXPECT_EQ(codes, GetParam().codes);
}

INSTANTIATE_TEST_SUITE_P(
    Inputs, ReadCodeFromAPipe,
    ::testing::Values(InputCase{"EndOfInputAtOnce", "", {EndOfInput}},
                      InputCase{"EmptyLine", "\n", {u"", EndOfInput}},
                      InputCase{"LastLineWithoutTerminator", "604817", {u"604817", EndOfInput}},
                      InputCase{"CarriageReturn", "604817\r", {u"604817", EndOfInput}},
                      InputCase{"LineFeed", "604817\n", {u"604817", EndOfInput}},
                      InputCase{"CarriageReturnLineFeed", "604817\r\n", {u"604817", EndOfInput}},
                      InputCase{"BlanksKept", " 60 4817 \n", {u" 60 4817 ", EndOfInput}},
                      InputCase{"SeveralLines", "1\r\n\r2", {u"1", u"", u"2", EndOfInput}}),
    [](const ::testing::TestParamInfo<InputCase>& entry) { return std::string(entry.param.name); });

}  // namespace
}  // namespace codevault
