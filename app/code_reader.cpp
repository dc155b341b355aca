/*
 * Reads one console line as the code, giving EndOfInputText when none arrives.
 */
#include "code_reader.hpp"

#include "console/console.hpp"
#include "display_texts.hpp"

namespace codevault {

std::u16string CodeReader::ReadCode() {
  return console::ReadLine().value_or(std::u16string(EndOfInputText));
}

}  // namespace codevault
