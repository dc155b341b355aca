#include "text/base64.hpp"

#include <cstddef>
#include <string>

#include "text/format_error.hpp"

namespace codevault::text {
namespace {

[[noreturn]] void RejectText() { throw FormatError("The text is not valid Base64."); }

bool IsSkipped(char16_t unit) {
  return unit == u' ' || unit == u'\t' || unit == u'\r' || unit == u'\n';
}

// The six bits a unit stands for, or -1 for a unit outside the standard alphabet.
int SextetOf(char16_t unit) {
  if (unit >= u'A' && unit <= u'Z') return unit - u'A';
  if (unit >= u'a' && unit <= u'z') return unit - u'a' + 26;
  if (unit >= u'0' && unit <= u'9') return unit - u'0' + 52;
  if (unit == u'+') return 62;
  if (unit == u'/') return 63;
  return -1;
}

}  // namespace

// One pass, no lookahead. Padding is accepted only as the last one or two characters of a
// complete quantum; data after it, a third '=' or an incomplete last quantum are rejected.
// The bits that a padded quantum carries beyond its last whole byte are dropped unread, even
// when they are not zero: RFC 4648 lets a decoder reject such text, but nothing is gained
// here by being stricter than the platform decoders that accept it.
std::vector<std::uint8_t> DecodeBase64(std::u16string_view text) {
  std::vector<std::uint8_t> bytes;
  bytes.reserve(text.size() / 4 * 3);
  std::uint32_t quantum = 0;  // the sextets of the quantum being read, newest lowest
  std::size_t sextets = 0;
  std::size_t padding = 0;
  for (const char16_t unit : text) {
    if (IsSkipped(unit)) continue;
    if (unit == u'=') {
      if (++padding > 2) RejectText();
      continue;
    }
    const int sextet = SextetOf(unit);
    if (sextet < 0 || padding > 0) RejectText();
    quantum = (quantum << 6) | static_cast<std::uint32_t>(sextet);
    if (++sextets % 4 == 0) {
      bytes.push_back(static_cast<std::uint8_t>(quantum >> 16));
      bytes.push_back(static_cast<std::uint8_t>(quantum >> 8));
      bytes.push_back(static_cast<std::uint8_t>(quantum));
      quantum = 0;
    }
  }
  if ((sextets + padding) % 4 != 0) RejectText();
  // With at most two '=' closing a whole quantum, it holds two or three sextets here.
  switch (sextets % 4) {
    case 2:
      bytes.push_back(static_cast<std::uint8_t>(quantum >> 4));
      break;
    case 3:
      bytes.push_back(static_cast<std::uint8_t>(quantum >> 10));
      bytes.push_back(static_cast<std::uint8_t>(quantum >> 2));
      break;
    default:
      break;
  }
  return bytes;
}

}  // namespace codevault::text
