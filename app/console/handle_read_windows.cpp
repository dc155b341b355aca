/*
 * Reads standard input through its Windows handle, turning a closed pipe or end of file into the
 * end-of-input result that InputBuffer expects.
 */
#include "console/handle_read_windows.hpp"

#include <io.h>

#include <algorithm>
#include <cstdio>
#include <system_error>

namespace codevault::console {

ReadResult ReadHandle(HANDLE handle, std::span<char> into) {
  // ReadFile takes a DWORD count, so larger spans are capped; that only makes the read shorter.
  const auto size = static_cast<DWORD>(std::min<std::size_t>(into.size(), MAXDWORD));
  DWORD count = 0;
  if (!ReadFile(handle, into.data(), size, &count, nullptr)) {
    const DWORD error = GetLastError();
    if (error == ERROR_BROKEN_PIPE || error == ERROR_HANDLE_EOF) {
      // Count 0 and no error: the end of the input.
      return {};
    }
    return {0, std::error_code(static_cast<int>(error), std::system_category())};
  }
  return {count, {}};
}

ReadResult StandardInputSource::Read(std::span<char> into) {
  return ReadHandle(HandleOf(stdin), into);
}

HANDLE HandleOf(std::FILE* stream) noexcept {
  const int descriptor = _fileno(stream);
  if (descriptor < 0) {
    return INVALID_HANDLE_VALUE;
  }
  return reinterpret_cast<HANDLE>(_get_osfhandle(descriptor));
}

}  // namespace codevault::console
