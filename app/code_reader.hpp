#pragma once

#include <string>

namespace codevault {

// Reads the line that is taken as the code. Holds no state.
class CodeReader {
 public:
  // The typed line without its terminator, or EndOfInputText when no line can be read.
  // The line is returned exactly as typed: an empty line is the empty text.
  std::u16string ReadCode();
};

}  // namespace codevault
