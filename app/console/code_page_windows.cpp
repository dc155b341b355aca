/*
 * Converts between UTF-16 texts and code-page bytes with the Windows conversion calls, and picks
 * the console's code pages. Each conversion runs twice: once with no buffer to learn the size,
 * then into a string of exactly that size. Empty input returns at once, so that the size query
 * never reports a zero count that would read as failure.
 */
#include "console/code_page_windows.hpp"

#include <windows.h>

#include <climits>
#include <stdexcept>

namespace codevault::console {

namespace {

// The UTF-16 data goes to the wide-character calls through a reinterpreted pointer, which holds
// only while the unit sizes match.
static_assert(sizeof(wchar_t) == sizeof(char16_t), "Windows wide text is UTF-16");

// The Windows calls take int counts; a longer text would be cut short by the cast, so it is
// refused instead.
int CheckedLength(std::size_t length) {
  if (length > static_cast<std::size_t>(INT_MAX)) {
    throw std::length_error("text too long for a code page conversion");
  }
  return static_cast<int>(length);
}

}  // namespace

std::string EncodeForCodePage(std::u16string_view text, unsigned int codePage) {
  if (text.empty()) {
    return {};
  }
  const auto* units = reinterpret_cast<const wchar_t*>(text.data());
  const int unitCount = CheckedLength(text.size());
  // Flags 0 and no default-character arguments: the only form every code page, UTF-8
  // included, accepts.
  const int byteCount =
      WideCharToMultiByte(codePage, 0, units, unitCount, nullptr, 0, nullptr, nullptr);
  if (byteCount <= 0) {
    throw std::runtime_error("cannot convert text to the console code page");
  }
  // Sized from the first call, so the second writes exactly byteCount bytes with no terminator
  // added.
  std::string bytes(static_cast<std::size_t>(byteCount), '\0');
  WideCharToMultiByte(codePage, 0, units, unitCount, bytes.data(), byteCount, nullptr, nullptr);
  return bytes;
}

std::u16string DecodeFromCodePage(std::string_view bytes, unsigned int codePage) {
  if (bytes.empty()) {
    return {};
  }
  const int byteCount = CheckedLength(bytes.size());
  const int unitCount = MultiByteToWideChar(codePage, 0, bytes.data(), byteCount, nullptr, 0);
  if (unitCount <= 0) {
    throw std::runtime_error("cannot convert text from the console code page");
  }
  std::u16string text(static_cast<std::size_t>(unitCount), u'\0');
  MultiByteToWideChar(codePage, 0, bytes.data(), byteCount, reinterpret_cast<wchar_t*>(text.data()),
                      unitCount);
  return text;
}

// GetConsoleOutputCP gives 0 when it fails, as with no console attached; the ANSI code page stands
// in then.
unsigned int ConsoleOutputCodePage() {
  const UINT codePage = GetConsoleOutputCP();
  return codePage != 0 ? codePage : GetACP();
}

unsigned int ConsoleInputCodePage() {
  const UINT codePage = GetConsoleCP();
  return codePage != 0 ? codePage : GetACP();
}

}  // namespace codevault::console
