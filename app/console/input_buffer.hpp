#pragma once

#include <cstddef>
#include <optional>
#include <span>
#include <string>
#include <system_error>
#include <vector>

namespace codevault::console {

// What one read gave: count bytes; no bytes and no error is the end of the input.
struct ReadResult {
  std::size_t count = 0;
  std::error_code error;
};

// Where input bytes come from: a file descriptor in the program, a script in tests.
class ByteSource {
 public:
  ByteSource() = default;
  ByteSource(const ByteSource&) = delete;
  ByteSource& operator=(const ByteSource&) = delete;
  ByteSource(ByteSource&&) = delete;
  ByteSource& operator=(ByteSource&&) = delete;
  virtual ~ByteSource() = default;

  // Waits until at least one byte is there or the input has ended, then reads at most
  // into.size() bytes.
  virtual ReadResult Read(std::span<char> into) = 0;
};

// Splits input bytes into lines and hands out single bytes, both from one buffer: what a
// line read has read ahead stays pending for whoever reads next.
//
// A line ends at CR, at LF, or at CR LF, which counts as one terminator. When a line ends
// at a CR that is the last byte read so far, the next read is not awaited just to see
// whether LF follows (on a terminal that would block until the next key); instead an LF
// that comes first in the next bytes read is dropped.
class InputBuffer {
 public:
  static constexpr std::size_t DefaultChunkSize = std::size_t{64} * 1024;

  explicit InputBuffer(ByteSource& source, std::size_t chunkSize = DefaultChunkSize);

  // The bytes of the next line, without its terminator. Bytes that stand before the end
  // of the input without a terminator form a last line. None when the input has ended
  // with nothing left, and when a read fails (the bytes of an unfinished line are lost).
  std::optional<std::string> ReadLine();

  // The next byte, a buffered one first. None at the end of the input. Throws
  // std::system_error when a read fails.
  std::optional<char> TakeByte();

  // Drops every buffered byte; the source is not touched.
  void DiscardBuffered() noexcept;

 private:
  enum class FillOutcome { Bytes, EndOfInput, Failure };

  // Reads until at least one byte is buffered, the input ends or a read fails.
  FillOutcome Fill();
  void DropLineFeedAfterCarriageReturn() noexcept;

  ByteSource& source_;
  std::vector<char> buffer_;
  std::size_t begin_ = 0;  // first buffered byte not yet handed out
  std::size_t end_ = 0;    // one past the last buffered byte
  bool skipLineFeed_ = false;
  std::error_code lastError_;
};

}  // namespace codevault::console
