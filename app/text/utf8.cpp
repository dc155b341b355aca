#include "text/utf8.hpp"

#include <cstddef>
#include <cstdint>

namespace codevault::text {
namespace {

constexpr char16_t FirstHighSurrogate = 0xD800;
constexpr char16_t FirstLowSurrogate = 0xDC00;
constexpr char16_t LastLowSurrogate = 0xDFFF;
constexpr char32_t FirstSupplementary = 0x10000;

bool IsHighSurrogate(char16_t unit) {
  return unit >= FirstHighSurrogate && unit < FirstLowSurrogate;
}
bool IsLowSurrogate(char16_t unit) { return unit >= FirstLowSurrogate && unit <= LastLowSurrogate; }

void AppendByte(std::string& out, char32_t value) { out.push_back(static_cast<char>(value)); }

void AppendUtf8(std::string& out, char32_t codePoint) {
  if (codePoint < 0x80) {
    AppendByte(out, codePoint);
  } else if (codePoint < 0x800) {
    AppendByte(out, 0xC0 | (codePoint >> 6));
    AppendByte(out, 0x80 | (codePoint & 0x3F));
  } else if (codePoint < FirstSupplementary) {
    AppendByte(out, 0xE0 | (codePoint >> 12));
    AppendByte(out, 0x80 | ((codePoint >> 6) & 0x3F));
    AppendByte(out, 0x80 | (codePoint & 0x3F));
  } else {
    AppendByte(out, 0xF0 | (codePoint >> 18));
    AppendByte(out, 0x80 | ((codePoint >> 12) & 0x3F));
    AppendByte(out, 0x80 | ((codePoint >> 6) & 0x3F));
    AppendByte(out, 0x80 | (codePoint & 0x3F));
  }
}

void AppendUtf16(std::u16string& out, char32_t codePoint) {
  if (codePoint < FirstSupplementary) {
    out.push_back(static_cast<char16_t>(codePoint));
    return;
  }
  const char32_t offset = codePoint - FirstSupplementary;
  out.push_back(static_cast<char16_t>(FirstHighSurrogate + (offset >> 10)));
  out.push_back(static_cast<char16_t>(FirstLowSurrogate + (offset & 0x3FF)));
}

// What a lead byte promises: the length of the sequence it starts and the range its second
// byte must lie in. The narrowed second-byte ranges are what exclude overlong forms (E0, F0),
// surrogates (ED) and code points above U+10FFFF (F4); later bytes are always 80..BF.
struct LeadByte {
  int length = 0;  // 0: the byte never starts a well-formed sequence
  std::uint8_t secondMin = 0x80;
  std::uint8_t secondMax = 0xBF;
};

LeadByte ClassifyLead(std::uint8_t lead) {
  if (lead >= 0xC2 && lead <= 0xDF) return {2, 0x80, 0xBF};
  if (lead == 0xE0) return {3, 0xA0, 0xBF};
  if (lead == 0xED) return {3, 0x80, 0x9F};
  if (lead >= 0xE1 && lead <= 0xEF) return {3, 0x80, 0xBF};
  if (lead == 0xF0) return {4, 0x90, 0xBF};
  if (lead >= 0xF1 && lead <= 0xF3) return {4, 0x80, 0xBF};
  if (lead == 0xF4) return {4, 0x80, 0x8F};
  return {};  // continuation bytes, C0, C1 and F5..FF
}

}  // namespace

std::string EncodeUtf8(std::u16string_view text) {
  std::string out;
  out.reserve(text.size());
  for (std::size_t i = 0; i < text.size(); ++i) {
    const char16_t unit = text[i];
    char32_t codePoint = unit;
    if (IsHighSurrogate(unit) && i + 1 < text.size() && IsLowSurrogate(text[i + 1])) {
      codePoint = FirstSupplementary + ((unit - FirstHighSurrogate) << 10) +
                  (text[i + 1] - FirstLowSurrogate);
      ++i;
    } else if (IsHighSurrogate(unit) || IsLowSurrogate(unit)) {
      // Only this unit is replaced: whatever follows an unpaired high surrogate is read anew.
      codePoint = ReplacementCharacter;
    }
    AppendUtf8(out, codePoint);
  }
  return out;
}

// Replaces each maximal subpart of an ill-formed sequence with one U+FFFD: a lead byte and
// the continuation bytes that still fit it are consumed together, and the first byte that
// does not fit is read again as the start of the next sequence.
std::u16string DecodeUtf8(std::string_view bytes) {
  std::u16string out;
  out.reserve(bytes.size());
  std::size_t i = 0;
  while (i < bytes.size()) {
    const auto lead = static_cast<std::uint8_t>(bytes[i++]);
    if (lead < 0x80) {
      out.push_back(lead);
      continue;
    }
    const LeadByte expected = ClassifyLead(lead);
    char32_t codePoint = lead & (0xFF >> (expected.length + 1));
    std::uint8_t min = expected.secondMin;
    std::uint8_t max = expected.secondMax;
    int taken = 1;
    for (; taken < expected.length && i < bytes.size(); ++taken) {
      const auto next = static_cast<std::uint8_t>(bytes[i]);
      if (next < min || next > max) break;
      codePoint = (codePoint << 6) | (next & 0x3F);
      ++i;
      min = 0x80;
      max = 0xBF;
    }
    if (expected.length != 0 && taken == expected.length) {
      AppendUtf16(out, codePoint);
    } else {
      out.push_back(ReplacementCharacter);
    }
  }
  return out;
}

}  // namespace codevault::text
