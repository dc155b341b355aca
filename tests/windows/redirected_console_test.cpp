// The console calls on redirected standard streams: pipes instead of a console window.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <io.h>
#include <windows.h>

#include <cstdio>
#include <optional>
#include <string>
#include <system_error>
#include <vector>

#include "console/console.hpp"
#include "console/handle_read_windows.hpp"
#include "read_to_end.hpp"

namespace codevault::console {
namespace {

// An anonymous pipe whose ends close themselves.
class Pipe {
 public:
  Pipe() {
    if (!CreatePipe(&read_, &write_, nullptr, 1 << 16)) {
      throw std::runtime_error("CreatePipe failed");
    }
  }
  Pipe(const Pipe&) = delete;
  Pipe& operator=(const Pipe&) = delete;
  ~Pipe() {
    CloseRead();
    CloseWrite();
  }

  [[nodiscard]] HANDLE ReadEnd() const { return read_; }
  [[nodiscard]] HANDLE WriteEnd() const { return write_; }
  void CloseRead() { Close(read_); }
  void CloseWrite() { Close(write_); }

  void Send(std::string_view bytes) const {
    DWORD written = 0;
    WriteFile(write_, bytes.data(), static_cast<DWORD>(bytes.size()), &written, nullptr);
  }
  // Everything still in the pipe; call after the write end is closed.
  [[nodiscard]] std::string Drain() const { return testing::ReadToEnd(read_); }

 private:
  static void Close(HANDLE& handle) {
    if (handle != nullptr) {
      CloseHandle(handle);
      handle = nullptr;
    }
  }
  HANDLE read_ = nullptr;
  HANDLE write_ = nullptr;
};

// Puts a copy of the handle behind one of the C library's standard descriptors for the
// lifetime of the object. Test results are checked only after it is gone, as GoogleTest
// writes to standard output too.
class StandardDescriptorRedirect {
 public:
  StandardDescriptorRedirect(int descriptor, HANDLE handle) : descriptor_(descriptor) {
    std::fflush(nullptr);
    saved_ = _dup(descriptor_);
    HANDLE copy = nullptr;
    DuplicateHandle(GetCurrentProcess(), handle, GetCurrentProcess(), &copy, 0, FALSE,
                    DUPLICATE_SAME_ACCESS);
    const int replacement = _open_osfhandle(reinterpret_cast<intptr_t>(copy), _O_BINARY);
    _dup2(replacement, descriptor_);
    _close(replacement);
  }
  StandardDescriptorRedirect(const StandardDescriptorRedirect&) = delete;
  StandardDescriptorRedirect& operator=(const StandardDescriptorRedirect&) = delete;
  ~StandardDescriptorRedirect() {
    _dup2(saved_, descriptor_);
    _close(saved_);
  }

 private:
  int descriptor_;
  int saved_;
};

constexpr int StandardInput = 0;
constexpr int StandardOutput = 1;

TEST(RedirectedOutput, WriteAddsNothingAndWriteLineEndsWithOneCarriageReturnLineFeed) {
  Pipe pipe;
  {
    const StandardDescriptorRedirect redirect(StandardOutput, pipe.WriteEnd());
    Write(u"Code: ");
    WriteLine(u"604817");
    WriteLine(u"");
    WriteLine(u"a\nb");
  }
  pipe.CloseWrite();
  EXPECT_EQ(pipe.Drain(), "Code: 604817\r\n\r\na\nb\r\n");
}

TEST(RedirectedOutput, FailedWriteLineThrowsAndFailedWriteIsDropped) {
  Pipe pipe;
  bool writeLineThrew = false;
  bool writeThrew = false;
  {
    // The read end of a pipe cannot be written.
    const StandardDescriptorRedirect redirect(StandardOutput, pipe.ReadEnd());
    try {
      WriteLine(u"lost");
    } catch (const std::system_error&) {
      writeLineThrew = true;
    }
    try {
      Write(u"lost");
    } catch (...) {
      writeThrew = true;
    }
  }
  EXPECT_TRUE(writeLineThrew);
  EXPECT_FALSE(writeThrew);
}

TEST(RedirectedInput, LineThenOneByteForTheKeyThenTheRestAndTheEnd) {
  // The line read and the key wait share one buffer: what the line read has read ahead is
  // what the key wait takes.
  Pipe pipe;
  pipe.Send("604817\r\nxy");
  pipe.CloseWrite();
  std::optional<std::u16string> code;
  std::optional<std::u16string> rest;
  std::optional<std::u16string> afterEnd;
  {
    const StandardDescriptorRedirect redirect(StandardInput, pipe.ReadEnd());
    code = ReadLine();
    WaitForKey();  // takes 'x'
    rest = ReadLine();
    afterEnd = ReadLine();
    WaitForKey();  // the end of the input ends the wait too
  }
  EXPECT_EQ(code, u"604817");
  EXPECT_EQ(rest, u"y");
  EXPECT_EQ(afterEnd, std::nullopt);
}

TEST(ReadHandle, GivesTheBytesThenTheEndOnceTheWriterHasGone) {
  Pipe pipe;
  pipe.Send("abc");
  pipe.CloseWrite();
  std::vector<char> buffer(16);

  const ReadResult first = ReadHandle(pipe.ReadEnd(), buffer);
  EXPECT_FALSE(first.error);
  EXPECT_EQ(std::string(buffer.data(), first.count), "abc");

  const ReadResult second = ReadHandle(pipe.ReadEnd(), buffer);
  EXPECT_FALSE(second.error);
  EXPECT_EQ(second.count, 0u);
}

TEST(ReadHandle, AHandleThatCannotBeReadIsAnError) {
  Pipe pipe;
  std::vector<char> buffer(16);
  const ReadResult result = ReadHandle(pipe.WriteEnd(), buffer);
  EXPECT_TRUE(result.error);
  EXPECT_EQ(result.count, 0u);
}

}  // namespace
}  // namespace codevault::console
