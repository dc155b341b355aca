#pragma once

#include <cstdint>
#include <string_view>
#include <vector>

namespace codevault::text {

// Base64 (RFC 4648, standard alphabet, '=' padding) of text given as UTF-16 units.
// Space, tab, CR and LF are skipped wherever they stand. Throws FormatError (one fixed
// message) for anything else that is not valid Base64. Empty or all-blank text gives no bytes.
std::vector<std::uint8_t> DecodeBase64(std::u16string_view text);

}  // namespace codevault::text
