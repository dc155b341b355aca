#include "console/input_buffer.hpp"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <optional>
#include <string>
#include <system_error>
#include <utility>
#include <vector>

namespace codevault::console {
namespace {

using namespace std::string_literals;

// One answer of the scripted source: bytes, the end of the input, or a failed read.
struct Step {
  std::string bytes;
  std::error_code error;
  static Step Bytes(std::string bytes) { return Step{std::move(bytes), {}}; }
  static Step End() { return Step{}; }
  static Step Failure(std::errc error) { return Step{{}, std::make_error_code(error)}; }
};

// Answers each read with the next step, at most into.size() bytes of it at a time (the
// rest stays for the following read), as a pipe or a terminal does. After the script:
// the end of the input, for ever.
class ScriptedSource final : public ByteSource {
 public:
  explicit ScriptedSource(std::vector<Step> steps) : steps_(std::move(steps)) {}

  ReadResult Read(std::span<char> into) override {
    ++reads_;
    if (next_ == steps_.size()) {
      return {};
    }
    Step& step = steps_[next_];
    if (step.error) {
      ++next_;
      return ReadResult{0, step.error};
    }
    const std::size_t count = std::min(into.size(), step.bytes.size());
    std::memcpy(into.data(), step.bytes.data(), count);
    step.bytes.erase(0, count);
    if (step.bytes.empty()) {
      ++next_;
    }
    return ReadResult{count, {}};
  }

  int Reads() const { return reads_; }

 private:
  std::vector<Step> steps_;
  std::size_t next_ = 0;
  int reads_ = 0;
};

std::vector<std::string> AllLines(InputBuffer& input) {
  std::vector<std::string> lines;
  while (std::optional<std::string> line = input.ReadLine()) {
    lines.push_back(*line);
  }
  return lines;
}

struct SplitCase {
  const char* name;
  std::vector<std::string> chunks;  // the bytes of one read each
  std::vector<std::string> lines;   // every line up to the end of the input
};

void PrintTo(const SplitCase& entry, std::ostream* out) { *out << entry.name; }

// Each case runs with reads of up to one byte (every CR LF then falls apart across two
// reads) and with large reads.
class LineSplitting : public testing::TestWithParam<SplitCase> {};

TEST_P(LineSplitting, GivesEveryLineWithoutItsTerminator) {
  for (const std::size_t chunkSize :
       {std::size_t{1}, std::size_t{2}, InputBuffer::DefaultChunkSize}) {
    SCOPED_TRACE(chunkSize);
    std::vector<Step> steps;
    for (const std::string& chunk : GetParam().chunks) {
      steps.push_back(Step::Bytes(chunk));
    }
    ScriptedSource source(std::move(steps));
    InputBuffer input(source, chunkSize);
    EXPECT_EQ(AllLines(input), GetParam().lines);
  }
}

INSTANTIATE_TEST_SUITE_P(
    Terminators, LineSplitting,
    testing::Values(
        SplitCase{"LineFeed", {"123456\n"}, {"123456"}},
        SplitCase{"CarriageReturn", {"123456\r"}, {"123456"}},
        SplitCase{"CarriageReturnLineFeed", {"123456\r\n"}, {"123456"}},
        SplitCase{"Mixed", {"a\rb\nc\r\nd\n"}, {"a", "b", "c", "d"}},
        SplitCase{"LineFeedCarriageReturnIsTwo", {"\n\r"}, {"", ""}},
        SplitCase{"CarriageReturnTwiceThenLineFeed", {"\r\r\n"}, {"", ""}},
        SplitCase{"LineFeedTwice", {"\n\n"}, {"", ""}},
        SplitCase{"EmptyLineIsALine", {"\r\n"}, {""}}, SplitCase{"NothingIsNoLine", {}, {}},
        SplitCase{"LastLineWithoutTerminator", {"12\n34"}, {"12", "34"}},
        SplitCase{"BlanksKept", {"  12 34\t \r\n"}, {"  12 34\t "}},
        SplitCase{"NulAndHighBytesKept", {"a\0b\xC3\xA9\xFF\n"s}, {"a\0b\xC3\xA9\xFF"s}},
        SplitCase{
            "CarriageReturnAndLineFeedInSeparateReads", {"abc\r", "\ndef\r", "\n"}, {"abc", "def"}},
        SplitCase{"CarriageReturnThenCarriageReturnInNextRead", {"abc\r", "\r\n"}, {"abc", ""}},
        SplitCase{"LineAcrossReads", {"ab", "c", "d\n"}, {"abcd"}}),
    [](const testing::TestParamInfo<SplitCase>& entry) { return std::string(entry.param.name); });

TEST(InputBuffer, SeveralLinesGiveTheFirstAndKeepTheRestPending) {
  ScriptedSource source({Step::Bytes("123456\nsecond\n")});
  InputBuffer input(source);
  EXPECT_EQ(input.ReadLine(), "123456");
  EXPECT_EQ(input.TakeByte(), 's');
  EXPECT_EQ(input.ReadLine(), "econd");
}

TEST(InputBuffer, DoesNotWaitForTheNextReadAfterACarriageReturn) {
  // On a terminal the next read blocks until the next key: a line ended by CR must come
  // back with what is already there.
  ScriptedSource source({Step::Bytes("123456\r"), Step::Bytes("\nk")});
  InputBuffer input(source);
  EXPECT_EQ(input.ReadLine(), "123456");
  EXPECT_EQ(source.Reads(), 1);
  // The LF that completes the terminator is dropped for byte reads too.
  EXPECT_EQ(input.TakeByte(), 'k');
}

TEST(InputBuffer, OnlyOneLineFeedIsDroppedAfterACarriageReturn) {
  ScriptedSource source({Step::Bytes("a\r"), Step::Bytes("\n\nb")});
  InputBuffer input(source);
  EXPECT_EQ(input.ReadLine(), "a");
  EXPECT_EQ(input.TakeByte(), '\n');
  EXPECT_EQ(input.TakeByte(), 'b');
}

TEST(InputBuffer, EndOfInputIsNotFinal) {
  // A terminal reports the end of the input once per Ctrl+D and goes on afterwards.
  ScriptedSource source({Step::Bytes("12"), Step::End(), Step::End(), Step::Bytes("3\n"),
                         Step::End(), Step::Bytes("k")});
  InputBuffer input(source);
  EXPECT_EQ(input.ReadLine(), "12");
  EXPECT_EQ(input.ReadLine(), std::nullopt);
  EXPECT_EQ(input.ReadLine(), "3");
  EXPECT_EQ(input.TakeByte(), std::nullopt);
  EXPECT_EQ(input.TakeByte(), 'k');
  EXPECT_EQ(input.TakeByte(), std::nullopt);
}

TEST(InputBuffer, AFailedReadGivesNoLine) {
  ScriptedSource source({Step::Bytes("ok\npart"), Step::Failure(std::errc::io_error),
                         Step::Failure(std::errc::bad_file_descriptor)});
  InputBuffer input(source);
  EXPECT_EQ(input.ReadLine(), "ok");
  EXPECT_EQ(input.ReadLine(), std::nullopt);  // the unfinished "part" is lost
  EXPECT_EQ(input.ReadLine(), std::nullopt);
}

TEST(InputBuffer, AFailedByteReadThrowsTheSystemError) {
  ScriptedSource source({Step::Failure(std::errc::io_error)});
  InputBuffer input(source);
  try {
    input.TakeByte();
    FAIL() << "no error";
  } catch (const std::system_error& error) {
    EXPECT_EQ(error.code(), std::make_error_code(std::errc::io_error));
  }
}

TEST(InputBuffer, DiscardDropsBufferedBytesOnly) {
  ScriptedSource source({Step::Bytes("\x1b[A"), Step::Bytes("x")});
  InputBuffer input(source);
  EXPECT_EQ(input.TakeByte(), '\x1b');
  input.DiscardBuffered();
  EXPECT_EQ(input.TakeByte(), 'x');
}

// Produces a line of the given length in reads of a pipe's size, then LF and "next".
class LongLineSource final : public ByteSource {
 public:
  explicit LongLineSource(std::size_t length) : remaining_(length) {}

  ReadResult Read(std::span<char> into) override {
    const std::size_t count = std::min({into.size(), remaining_, std::size_t{65536}});
    if (count > 0) {
      std::fill_n(into.begin(), count, 'x');
      remaining_ -= count;
      return ReadResult{count, {}};
    }
    if (!tailSent_) {
      tailSent_ = true;
      constexpr std::string_view tail = "\nnext";
      std::copy(tail.begin(), tail.end(), into.begin());
      return ReadResult{tail.size(), {}};
    }
    return {};
  }

 private:
  std::size_t remaining_;
  bool tailSent_ = false;
};

TEST(InputBuffer, HandlesA64MebibyteLine) {
  constexpr std::size_t length = std::size_t{64} << 20;
  LongLineSource source(length);
  InputBuffer input(source);
  const std::optional<std::string> line = input.ReadLine();
  ASSERT_TRUE(line.has_value());
  EXPECT_EQ(line->size(), length);
  EXPECT_EQ(line->find_first_not_of('x'), std::string::npos);
  EXPECT_EQ(input.ReadLine(), "next");
}

}  // namespace
}  // namespace codevault::console
