#pragma once

#include <windows.h>

#include <cstdio>
#include <span>

#include "console/input_buffer.hpp"

namespace codevault::console {

// One ReadFile on the handle. A read of no bytes, and a pipe whose writer has gone, are
// the end of the input (no bytes, no error); any other failure is an error.
ReadResult ReadHandle(HANDLE handle, std::span<char> into);

// Standard input of the process as the C library holds it, so that a stream reopened on
// the console is the one read.
class StandardInputSource final : public ByteSource {
 public:
  ReadResult Read(std::span<char> into) override;
};

// The platform handle behind a C stream; INVALID_HANDLE_VALUE when it is not open.
HANDLE HandleOf(std::FILE* stream) noexcept;

}  // namespace codevault::console
