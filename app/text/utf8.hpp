#pragma once

#include <string>
#include <string_view>

namespace codevault::text {

// The character put in place of an unpaired surrogate or an invalid byte sequence.
inline constexpr char16_t ReplacementCharacter = u'\uFFFD';

// UTF-8 (RFC 3629) of UTF-16 text, with no byte-order mark. A surrogate pair becomes
// the four-byte form of its code point; an unpaired surrogate becomes U+FFFD. Never fails.
std::string EncodeUtf8(std::u16string_view text);

// UTF-16 of UTF-8 bytes. Every maximal invalid subsequence (stray continuation bytes,
// truncated, overlong or surrogate forms, code points above U+10FFFF) becomes one U+FFFD.
// Never fails.
std::u16string DecodeUtf8(std::string_view bytes);

}  // namespace codevault::text
