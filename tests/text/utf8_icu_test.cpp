// EncodeUtf8 and DecodeUtf8 against ICU's converters with U+FFFD as the substitute, which
// follow the same maximal-subpart practice.
#include <gtest/gtest.h>
#include <unicode/ustring.h>

#include <array>
#include <cstdint>
#include <cstdio>
#include <string>
#include <string_view>

#include "text/utf8.hpp"

namespace codevault::text {
namespace {

constexpr UChar32 Substitute = 0xFFFD;

std::u16string IcuDecode(std::string_view bytes) {
  std::u16string units(bytes.size() + 1, u'\0');  // never more units than bytes
  int32_t length = 0;
  UErrorCode status = U_ZERO_ERROR;
  u_strFromUTF8WithSub(units.data(), static_cast<int32_t>(units.size()), &length, bytes.data(),
                       static_cast<int32_t>(bytes.size()), Substitute, nullptr, &status);
  EXPECT_TRUE(U_SUCCESS(status)) << u_errorName(status);
  units.resize(static_cast<std::size_t>(length));
  return units;
}

std::string IcuEncode(std::u16string_view units) {
  std::string bytes(units.size() * 3 + 1, '\0');  // at most three bytes per unit
  int32_t length = 0;
  UErrorCode status = U_ZERO_ERROR;
  u_strToUTF8WithSub(bytes.data(), static_cast<int32_t>(bytes.size()), &length, units.data(),
                     static_cast<int32_t>(units.size()), Substitute, nullptr, &status);
  EXPECT_TRUE(U_SUCCESS(status)) << u_errorName(status);
  bytes.resize(static_cast<std::size_t>(length));
  return bytes;
}

std::string Hex(std::string_view bytes) {
  std::string text;
  for (const char byte : bytes) {
    char buffer[4];
    std::snprintf(buffer, sizeof buffer, "%02X ",
                  static_cast<unsigned>(static_cast<uint8_t>(byte)));
    text += buffer;
  }
  return text;
}

// Counts disagreements and keeps the first few inputs for the failure message.
struct Disagreements {
  int count = 0;
  std::string examples;
  void Add(std::string_view inputHex) {
    if (++count <= 5) examples.append("[").append(inputHex).append("] ");
  }
};

TEST(Utf8AgainstIcu, DecodesEveryTwoByteInputAlike) {
  Disagreements disagreements;
  for (unsigned first = 0; first < 256; ++first) {
    for (unsigned second = 0; second < 256; ++second) {
      const char input[] = {static_cast<char>(first), static_cast<char>(second)};
      const std::string_view bytes(input, 2);
      if (DecodeUtf8(bytes) != IcuDecode(bytes)) disagreements.Add(Hex(bytes));
    }
  }
  EXPECT_EQ(disagreements.count, 0) << disagreements.examples;
}

// Every four-byte combination of the bytes at the edges of the well-formed ranges: this
// covers each lead with each kind of follower, and truncation at every length.
TEST(Utf8AgainstIcu, DecodesEdgeByteSequencesAlike) {
  constexpr std::array<uint8_t, 25> edges = {0x00, 0x41, 0x7F, 0x80, 0x8F, 0x90, 0x9F, 0xA0, 0xBF,
                                             0xC0, 0xC1, 0xC2, 0xDF, 0xE0, 0xE1, 0xEC, 0xED, 0xEE,
                                             0xEF, 0xF0, 0xF1, 0xF3, 0xF4, 0xF5, 0xFF};
  Disagreements disagreements;
  for (const uint8_t a : edges) {
    for (const uint8_t b : edges) {
      for (const uint8_t c : edges) {
        for (const uint8_t d : edges) {
          const char input[] = {static_cast<char>(a), static_cast<char>(b), static_cast<char>(c),
                                static_cast<char>(d)};
          const std::string_view bytes(input, 4);
          if (DecodeUtf8(bytes) != IcuDecode(bytes)) disagreements.Add(Hex(bytes));
        }
      }
    }
  }
  EXPECT_EQ(disagreements.count, 0) << disagreements.examples;
}

// Every three-unit combination of units at the edges of the encoding forms and of the
// surrogate ranges, so that pairs, lone halves and reversed pairs all occur.
TEST(Utf8AgainstIcu, EncodesEdgeUnitSequencesAlike) {
  constexpr std::array<char16_t, 14> edges = {0x0000, 0x0041, 0x007F, 0x0080, 0x07FF,
                                              0x0800, 0xD7FF, 0xD800, 0xDBFF, 0xDC00,
                                              0xDFFF, 0xE000, 0xFFFD, 0xFFFF};
  Disagreements disagreements;
  for (const char16_t a : edges) {
    for (const char16_t b : edges) {
      for (const char16_t c : edges) {
        const std::u16string units = {a, b, c};
        if (EncodeUtf8(units) != IcuEncode(units)) {
          char buffer[32];
          std::snprintf(buffer, sizeof buffer, "%04X %04X %04X", static_cast<unsigned>(a),
                        static_cast<unsigned>(b), static_cast<unsigned>(c));
          disagreements.Add(buffer);
        }
      }
    }
  }
  EXPECT_EQ(disagreements.count, 0) << disagreements.examples;
}

}  // namespace
}  // namespace codevault::text
