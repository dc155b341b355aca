#pragma once

#include <windows.h>

#include <string>

namespace codevault::testing {

// Everything a handle yields until its end: for a pipe, until every write end is closed.
inline std::string ReadToEnd(HANDLE handle) {
  std::string bytes;
  char chunk[4096];
  DWORD count = 0;
  while (ReadFile(handle, chunk, sizeof chunk, &count, nullptr) && count > 0) {
    bytes.append(chunk, count);
  }
  return bytes;
}

}  // namespace codevault::testing
