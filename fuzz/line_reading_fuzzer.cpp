// InputBuffer, the line splitter under the console, over arbitrary byte streams cut into
// arbitrary reads: every line and every single byte taken between lines must match a model
// that works on the whole stream at once, where no read boundary can matter.
//
// Input: byte 0 picks the buffer size, byte 1 whether the stream ends in a read error
// (bit 0) and how the stream is cut into reads (the rest, as a seed), byte 2 after which
// lines a single byte is taken; the stream follows.

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <system_error>

#include "console/input_buffer.hpp"
#include "fuzz_support.hpp"

namespace {

using codevault::console::ByteSource;
using codevault::console::InputBuffer;
using codevault::console::ReadResult;
using codevault::fuzz::Require;

// Hands out the stream in reads of varying size, then the end of the input or, for ever
// after, a read error.
class ScriptedSource final : public ByteSource {
 public:
  ScriptedSource(std::string_view stream, std::uint8_t seed, bool endsInError)
      : rest_(stream), seed_(seed), endsInError_(endsInError) {}

  ReadResult Read(std::span<char> into) override {
    Require(!into.empty(), "a read into no room");
    if (rest_.empty()) {
      if (endsInError_) return {0, std::make_error_code(std::errc::io_error)};
      return {};
    }
    seed_ = static_cast<std::uint8_t>(seed_ * 37 + 11);
    // Mostly short reads, so that terminators fall on every boundary; now and then all
    // that is left.
    const std::size_t wanted = seed_ < 32 ? rest_.size() : 1 + seed_ % 5;
    const std::size_t count = std::min({wanted, into.size(), rest_.size()});
    std::copy_n(rest_.begin(), count, into.begin());
    rest_.remove_prefix(count);
    return {count, {}};
  }

 private:
  std::string_view rest_;
  std::uint8_t seed_;
  bool endsInError_;
};

// The whole stream and a position in it.
class ReferenceReader {
 public:
  ReferenceReader(std::string_view stream, bool endsInError)
      : stream_(stream), endsInError_(endsInError) {}

  // A line ends at CR, LF or CR LF; bytes before the end form a last line, but not
  // before a read error, which loses them.
  std::optional<std::string> ReadLine() {
    const std::size_t terminator = stream_.find_first_of("\r\n", position_);
    if (terminator == std::string_view::npos) {
      const std::string_view rest = stream_.substr(position_);
      position_ = stream_.size();
      if (rest.empty() || endsInError_) return std::nullopt;
      return std::string(rest);
    }
    std::string line(stream_.substr(position_, terminator - position_));
    position_ = terminator + 1;
    if (stream_[terminator] == '\r' && position_ < stream_.size() && stream_[position_] == '\n') {
      ++position_;
    }
    return line;
  }

  // Whether taking a byte here must fail with the read error.
  [[nodiscard]] bool TakeFails() const { return position_ == stream_.size() && endsInError_; }

  std::optional<char> TakeByte() {
    if (position_ == stream_.size()) return std::nullopt;
    return stream_[position_++];
  }

 private:
  std::string_view stream_;
  bool endsInError_;
  std::size_t position_ = 0;
};

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  constexpr std::size_t HeaderLength = 3;
  if (size < HeaderLength) return 0;
  const std::size_t bufferSize =
      data[0] == 0xFF ? InputBuffer::DefaultChunkSize : std::size_t{1} + data[0] % 16;
  const bool endsInError = (data[1] & 1) != 0;
  const std::uint8_t takePattern = data[2];
  const std::string_view stream(reinterpret_cast<const char*>(data + HeaderLength),
                                size - HeaderLength);

  ScriptedSource source(stream, data[1], endsInError);
  InputBuffer buffer(source, bufferSize);
  ReferenceReader reference(stream, endsInError);

  // Every line, then one more read past the end, which must again give none.
  for (std::size_t lineNumber = 0; lineNumber <= stream.size() + 1; ++lineNumber) {
    const std::optional<std::string> expected = reference.ReadLine();
    Require(buffer.ReadLine() == expected, "a line differs from the model");
    if (!expected) break;
    if ((takePattern >> (lineNumber % 8) & 1) == 0) continue;
    if (reference.TakeFails()) {
      bool threw = false;
      try {
        static_cast<void>(buffer.TakeByte());
      } catch (const std::system_error&) {
        threw = true;
      }
      Require(threw, "taking a byte after a read error does not fail");
      break;
    }
    Require(buffer.TakeByte() == reference.TakeByte(), "a single byte differs from the model");
  }
  Require(!buffer.ReadLine(), "a line after the end of the input");
  return 0;
}
