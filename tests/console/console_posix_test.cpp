// The POSIX console on pipes: what reaches standard output, and what is read from standard
// input. The terminal side of the key wait is in key_wait_posix_test.cpp.
#include <gtest/gtest.h>
#include <unistd.h>

#include <csignal>
#include <string>
#include <system_error>

#include "console/console.hpp"
#include "standard_stream_redirect.hpp"

namespace codevault::console {
namespace {

using namespace std::string_literals;
using test_support::Pipe;
using test_support::StandardStreamRedirect;

[[maybe_unused]] const bool standardDescriptorsTaken = test_support::TakeStandardDescriptors();

// The UTF-8 bytes written by hand: 'G', 'r', U+00FC, U+00DF, 'e', U+20AC, U+1F600 (a
// surrogate pair), a lone high surrogate (U+FFFD).
const std::u16string SampleText = u"Gr\u00FC\u00DFe \u20AC\U0001F600\xD800.";
const std::string SampleBytes =
    "Gr\xC3\xBC\xC3\x9F"
    "e \xE2\x82\xAC\xF0\x9F\x98\x80\xEF\xBF\xBD.";

class ConsoleOutput : public ::testing::Test {
 protected:
  ConsoleOutput() { previousPipeAction_ = std::signal(SIGPIPE, SIG_IGN); }
  ~ConsoleOutput() override { std::signal(SIGPIPE, previousPipeAction_); }

  Pipe output_;
  StandardStreamRedirect redirect_{STDOUT_FILENO, output_.writeEnd};

 private:
  void (*previousPipeAction_)(int) = nullptr;
};

// Reading only what the pipe holds when the call has returned shows that nothing was
// held back in a buffer.
TEST_F(ConsoleOutput, WriteSendsTheTextAsUtf8WithNothingAdded) {
  Write(SampleText);
  EXPECT_EQ(output_.ReadAvailable(), SampleBytes);
}

TEST_F(ConsoleOutput, WriteLineEndsTheTextWithOneCarriageReturnLineFeed) {
  WriteLine(SampleText);
  WriteLine(u"");
  WriteLine(u"two\r\nlines");
  EXPECT_EQ(output_.ReadAvailable(), SampleBytes + "\r\n" + "\r\n" + "two\r\nlines\r\n");
}

TEST_F(ConsoleOutput, WriteLineToAClosedPipeThrowsBrokenPipe) {
  output_.CloseReadEnd();
  try {
    WriteLine(u"lost");
    FAIL() << "no error";
  } catch (const std::system_error& error) {
    EXPECT_EQ(error.code(), std::error_code(EPIPE, std::system_category()));
  }
}

TEST_F(ConsoleOutput, WriteToAClosedPipeDropsTheError) {
  output_.CloseReadEnd();
  EXPECT_NO_THROW(Write(u"Code: "));
}

// Standard input on a pipe. The console keeps one input buffer for the whole process, so
// every test reads its input through to the end.
class ConsoleInput : public ::testing::Test {
 protected:
  void Send(const std::string& bytes) {
    ASSERT_EQ(::write(input_.writeEnd, bytes.data(), bytes.size()),
              static_cast<ssize_t>(bytes.size()));
  }
  void EndInput() { input_.CloseWriteEnd(); }

  Pipe input_;
  StandardStreamRedirect redirect_{STDIN_FILENO, input_.readEnd};
};

TEST_F(ConsoleInput, ReadLineDecodesUtf8AndKeepsNul) {
  Send("12\xC3\xA9\xFF\0z \r\nnext\n"s);
  EndInput();
  EXPECT_EQ(ReadLine(), u"12\u00E9\uFFFD\0z "s);
  EXPECT_EQ(ReadLine(), u"next");
  EXPECT_EQ(ReadLine(), std::nullopt);
}

TEST_F(ConsoleInput, ReadLineGivesALastLineWithoutTerminatorThenNone) {
  Send("12345");
  EndInput();
  EXPECT_EQ(ReadLine(), u"12345");
  EXPECT_EQ(ReadLine(), std::nullopt);
}

TEST_F(ConsoleInput, KeyWaitTakesOneByteFromAPipe) {
  Send("xy");
  EndInput();
  WaitForKey();
  EXPECT_EQ(ReadLine(), u"y");
}

TEST_F(ConsoleInput, KeyWaitTakesTheByteThatReadLineReadAhead) {
  // All of it is in the buffer after the line read; were the key read from the pipe
  // instead, the wait would meet the end of the input and "k" would stay behind.
  Send("123\nk");
  EndInput();
  EXPECT_EQ(ReadLine(), u"123");
  WaitForKey();
  EXPECT_EQ(ReadLine(), std::nullopt);
}

TEST_F(ConsoleInput, KeyWaitEndsAtTheEndOfInput) {
  EndInput();
  EXPECT_NO_THROW(WaitForKey());
}

TEST(ConsoleClosedInput, ReadLineGivesNoneAndKeyWaitThrows) {
  const int saved = ::dup(STDIN_FILENO);
  ::close(STDIN_FILENO);
  EXPECT_EQ(ReadLine(), std::nullopt);
  EXPECT_THROW(WaitForKey(), std::system_error);
  ::dup2(saved, STDIN_FILENO);
  ::close(saved);
}

}  // namespace
}  // namespace codevault::console
