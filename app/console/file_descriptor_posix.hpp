#pragma once

#include <chrono>
#include <string_view>
#include <system_error>

#include "console/input_buffer.hpp"

namespace codevault::console {

// Input bytes from a file descriptor. A read interrupted by a signal is repeated; on a
// descriptor set to non-blocking mode the read waits until input is there.
class FileDescriptorSource final : public ByteSource {
 public:
  explicit FileDescriptorSource(int descriptor) noexcept : descriptor_(descriptor) {}

  ReadResult Read(std::span<char> into) override;

 private:
  int descriptor_;
};

// Writes all the bytes with write(2), straight to the descriptor with no buffer in
// between: one call for the whole text, more only when the system takes part of it.
std::error_code WriteAll(int descriptor, std::string_view bytes) noexcept;

// Reads and drops what arrives on the descriptor until it stays quiet for the given time.
// A key such as an arrow sends several bytes that arrive together or within moments.
void DrainPendingInput(int descriptor, std::chrono::milliseconds quietTime) noexcept;

}  // namespace codevault::console
