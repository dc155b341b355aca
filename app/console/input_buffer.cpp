/*
 * Hands out lines and single bytes from one shared buffer that it refills from a ByteSource. Bytes
 * from begin_ up to end_ are pending, and Fill refills only when that range is empty. A CR that is
 * the last buffered byte sets skipLineFeed_, so the next Fill drops a leading LF and a CR LF split
 * across reads still counts as one terminator.
 */
#include "console/input_buffer.hpp"

#include <algorithm>

namespace codevault::console {

namespace {

bool IsLineTerminator(char byte) { return byte == '\r' || byte == '\n'; }

}  // namespace

// A chunk size of 0 becomes 1, so Fill always has room to read.
InputBuffer::InputBuffer(ByteSource& source, std::size_t chunkSize)
    : source_(source), buffer_(std::max<std::size_t>(chunkSize, 1)) {}

std::optional<std::string> InputBuffer::ReadLine() {
  std::string line;
  for (;;) {
    if (begin_ == end_) {
      switch (Fill()) {
        case FillOutcome::Bytes:
          break;
        case FillOutcome::EndOfInput:
          // Every byte seen so far is in the line: an empty line here means none was seen.
          if (line.empty()) {
            return std::nullopt;
          }
          return line;
        case FillOutcome::Failure:
          return std::nullopt;
      }
    }
    const auto first = buffer_.begin() + static_cast<std::ptrdiff_t>(begin_);
    const auto last = buffer_.begin() + static_cast<std::ptrdiff_t>(end_);
    const auto terminator = std::find_if(first, last, IsLineTerminator);
    // The bytes before the terminator join the line; begin_ moves to the terminator, or to end_
    // when none is buffered, and the loop refills.
    line.append(first, terminator);
    begin_ = static_cast<std::size_t>(terminator - buffer_.begin());
    if (terminator != last) {
      ++begin_;
      // With buffer "12\r\n" the line is "12", and begin_ passes both the CR and the LF.
      if (*terminator == '\r') {
        DropLineFeedAfterCarriageReturn();
      }
      return line;
    }
  }
}

std::optional<char> InputBuffer::TakeByte() {
  if (begin_ == end_) {
    switch (Fill()) {
      case FillOutcome::Bytes:
        break;
      case FillOutcome::EndOfInput:
        return std::nullopt;
      case FillOutcome::Failure:
        throw std::system_error(lastError_, "read standard input");
    }
  }
  return buffer_[begin_++];
}

void InputBuffer::DiscardBuffered() noexcept { begin_ = end_ = 0; }

InputBuffer::FillOutcome InputBuffer::Fill() {
  begin_ = end_ = 0;
  for (;;) {
    const ReadResult result = source_.Read(buffer_);
    if (result.error) {
      lastError_ = result.error;
      return FillOutcome::Failure;
    }
    if (result.count == 0) {
      // The LF looked for after a CR did not come.
      skipLineFeed_ = false;
      return FillOutcome::EndOfInput;
    }
    // Clamped, so a source reporting more than was asked cannot push end_ past the buffer.
    end_ = std::min(result.count, buffer_.size());
    if (skipLineFeed_) {
      skipLineFeed_ = false;
      if (buffer_[0] == '\n') {
        begin_ = 1;
      }
    }
    if (begin_ != end_) {
      return FillOutcome::Bytes;
    }
    begin_ = end_ = 0;  // the read held only that LF
  }
}

void InputBuffer::DropLineFeedAfterCarriageReturn() noexcept {
  if (begin_ == end_) {
    skipLineFeed_ = true;
  } else if (buffer_[begin_] == '\n') {
    ++begin_;
  }
}

}  // namespace codevault::console
