// The UTF-8 conversions against ICU's converters with U+FFFD substitution, which replace
// the same maximal subparts and the same unpaired surrogates. The input is read twice: as
// UTF-8 bytes for DecodeUtf8, and as little-endian UTF-16 units for EncodeUtf8.

#include <unicode/ustring.h>

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

#include "fuzz_support.hpp"
#include "text/utf8.hpp"

namespace {

using codevault::fuzz::Require;

constexpr UChar32 Replacement = 0xFFFD;

bool IsHigh(char16_t unit) { return unit >= 0xD800 && unit <= 0xDBFF; }
bool IsLow(char16_t unit) { return unit >= 0xDC00 && unit <= 0xDFFF; }

bool HasUnpairedSurrogate(std::u16string_view text) {
  for (std::size_t i = 0; i < text.size(); ++i) {
    if (IsHigh(text[i]) && i + 1 < text.size() && IsLow(text[i + 1])) {
      ++i;
    } else if (IsHigh(text[i]) || IsLow(text[i])) {
      return true;
    }
  }
  return false;
}

// The text with each unpaired surrogate unit replaced, as EncodeUtf8 promises.
std::u16string WithUnpairedReplaced(std::u16string_view text) {
  std::u16string out(text);
  for (std::size_t i = 0; i < out.size(); ++i) {
    if (IsHigh(out[i]) && i + 1 < out.size() && IsLow(out[i + 1])) {
      ++i;
    } else if (IsHigh(out[i]) || IsLow(out[i])) {
      out[i] = static_cast<char16_t>(Replacement);
    }
  }
  return out;
}

struct IcuDecoded {
  std::u16string text;
  int substitutions = 0;
};

IcuDecoded IcuDecode(std::string_view bytes) {
  // Never more units than bytes: only four-byte forms give two units.
  std::u16string text(bytes.size() + 1, u'\0');
  int32_t length = 0;
  int32_t substitutions = 0;
  UErrorCode status = U_ZERO_ERROR;
  u_strFromUTF8WithSub(text.data(), static_cast<int32_t>(text.size()), &length, bytes.data(),
                       static_cast<int32_t>(bytes.size()), Replacement, &substitutions, &status);
  Require(U_SUCCESS(status), "ICU could not decode");
  text.resize(static_cast<std::size_t>(length));
  return {text, substitutions};
}

std::string IcuEncode(std::u16string_view text) {
  // At most three bytes per unit: a pair makes four bytes of two units.
  std::string bytes(text.size() * 3 + 1, '\0');
  int32_t length = 0;
  UErrorCode status = U_ZERO_ERROR;
  u_strToUTF8WithSub(bytes.data(), static_cast<int32_t>(bytes.size()), &length, text.data(),
                     static_cast<int32_t>(text.size()), Replacement, nullptr, &status);
  Require(U_SUCCESS(status), "ICU could not encode");
  bytes.resize(static_cast<std::size_t>(length));
  return bytes;
}

bool IsStrictlyValidUtf8(std::string_view bytes) {
  std::u16string text(bytes.size() + 1, u'\0');
  int32_t length = 0;
  UErrorCode status = U_ZERO_ERROR;
  u_strFromUTF8(text.data(), static_cast<int32_t>(text.size()), &length, bytes.data(),
                static_cast<int32_t>(bytes.size()), &status);
  return U_SUCCESS(status);
}

void CheckDecode(std::string_view bytes) {
  const std::u16string decoded = codevault::text::DecodeUtf8(bytes);
  Require(!HasUnpairedSurrogate(decoded), "DecodeUtf8 gives an unpaired surrogate");
  const IcuDecoded expected = IcuDecode(bytes);
  Require(decoded == expected.text, "DecodeUtf8 differs from ICU");
  if (expected.substitutions == 0) {
    Require(codevault::text::EncodeUtf8(decoded) == bytes, "valid UTF-8 does not round-trip");
  }
}

void CheckEncode(std::u16string_view text) {
  const std::string encoded = codevault::text::EncodeUtf8(text);
  Require(IsStrictlyValidUtf8(encoded), "EncodeUtf8 gives invalid UTF-8");
  Require(encoded == IcuEncode(text), "EncodeUtf8 differs from ICU");
  Require(codevault::text::DecodeUtf8(encoded) == WithUnpairedReplaced(text),
          "EncodeUtf8 does not decode back to the text with unpaired surrogates replaced");
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  CheckDecode(std::string_view(reinterpret_cast<const char*>(data), size));
  std::u16string units(size / 2, u'\0');
  for (std::size_t i = 0; i < units.size(); ++i) {
    units[i] = static_cast<char16_t>(data[2 * i] | (data[2 * i + 1] << 8));
  }
  CheckEncode(units);
  return 0;
}
