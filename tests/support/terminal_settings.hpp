#pragma once

#include <termios.h>

#include <cstring>

namespace codevault::testing {

// Whether two terminal settings are the same, as `stty -g` shows them.
inline bool SameSettings(const termios& left, const termios& right) {
  return left.c_iflag == right.c_iflag && left.c_oflag == right.c_oflag &&
         left.c_cflag == right.c_cflag && left.c_lflag == right.c_lflag &&
         std::memcmp(left.c_cc, right.c_cc, sizeof left.c_cc) == 0;
}

}  // namespace codevault::testing
