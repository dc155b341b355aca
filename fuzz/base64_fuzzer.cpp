// DecodeBase64 against a reference model of the rules it documents, with OpenSSL's decoder
// as a second opinion on every text both call valid, and an encode/decode round trip.

#include <openssl/evp.h>

#include <cstddef>
#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "fuzz_support.hpp"
#include "text/base64.hpp"

namespace {

using Bytes = std::vector<std::uint8_t>;
using codevault::fuzz::Require;

constexpr std::u16string_view Alphabet =
    u"ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+/";

bool IsSkippedBlank(char16_t unit) {
  return unit == u' ' || unit == u'\t' || unit == u'\r' || unit == u'\n';
}

std::u16string WithoutBlanks(std::u16string_view text) {
  std::u16string compact;
  for (const char16_t unit : text) {
    if (!IsSkippedBlank(unit)) compact.push_back(unit);
  }
  return compact;
}

// Valid text, once blanks are gone, is whole 4-character quanta of the alphabet whose very
// end may be "=" or "=="; the bits beyond the last whole byte are dropped whatever they are.
std::optional<Bytes> ReferenceDecode(std::u16string_view compact) {
  if (compact.size() % 4 != 0) return std::nullopt;
  std::size_t padding = 0;
  while (padding < compact.size() && compact[compact.size() - 1 - padding] == u'=') ++padding;
  if (padding > 2) return std::nullopt;
  Bytes bytes;
  std::uint32_t bits = 0;
  int bitCount = 0;
  for (const char16_t unit : compact.substr(0, compact.size() - padding)) {
    const std::size_t value = Alphabet.find(unit);
    if (value == std::u16string_view::npos) return std::nullopt;
    bits = (bits << 6) | static_cast<std::uint32_t>(value);
    bitCount += 6;
    if (bitCount >= 8) {
      bitCount -= 8;
      bytes.push_back(static_cast<std::uint8_t>(bits >> bitCount));
    }
  }
  return bytes;
}

// OpenSSL decodes padding into zero bytes and reports whole quanta; the padding is cut here.
Bytes OpenSslDecode(std::u16string_view compact) {
  const std::string ascii(compact.begin(), compact.end());
  Bytes bytes(ascii.size() / 4 * 3 + 3);
  const int length =
      EVP_DecodeBlock(bytes.data(), reinterpret_cast<const unsigned char*>(ascii.data()),
                      static_cast<int>(ascii.size()));
  Require(length >= 0, "OpenSSL rejects a text the model accepts");
  bytes.resize(static_cast<std::size_t>(length));
  for (auto it = ascii.rbegin(); it != ascii.rend() && *it == '='; ++it) bytes.pop_back();
  return bytes;
}

std::u16string OpenSslEncode(const Bytes& bytes) {
  std::string ascii((bytes.size() + 2) / 3 * 4 + 1, '\0');
  const int length = EVP_EncodeBlock(reinterpret_cast<unsigned char*>(ascii.data()), bytes.data(),
                                     static_cast<int>(bytes.size()));
  ascii.resize(static_cast<std::size_t>(length));
  return {ascii.begin(), ascii.end()};
}

std::optional<Bytes> Decode(std::u16string_view text) {
  return codevault::fuzz::UnlessFormatError([text] { return codevault::text::DecodeBase64(text); });
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::u16string text = codevault::fuzz::BytesToUnits(std::span(data, size));
  const std::u16string compact = WithoutBlanks(text);
  const std::optional<Bytes> expected = ReferenceDecode(compact);
  const std::optional<Bytes> decoded = Decode(text);
  Require(decoded.has_value() == expected.has_value(), "accepts where the model rejects or back");
  if (!decoded) return 0;
  Require(*decoded == *expected, "decodes to other bytes than the model");
  Require(*decoded == OpenSslDecode(compact), "decodes to other bytes than OpenSSL");
  const std::optional<Bytes> again = Decode(OpenSslEncode(*decoded));
  Require(again && *again == *decoded, "OpenSSL's encoding of the bytes does not decode back");
  return 0;
}
