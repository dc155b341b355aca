#pragma once

#include <string_view>

// The fixed texts of the dialogue.
namespace codevault {

inline constexpr std::u16string_view IntroText =
    u"This vault keeps a sealed message. It opens for the right six-digit code.";
inline constexpr std::u16string_view PromptText = u"Code: ";
// Taken as the code when no line can be read; it is not a six-digit code, so it fails.
inline constexpr std::u16string_view EndOfInputText = u"(no input)";
inline constexpr std::u16string_view ResultFormat = u"The vault opens. The message reads: {0}";
inline constexpr std::u16string_view FailureText = u"The vault stays shut.";
inline constexpr std::u16string_view ClosingText = u"Press any key to leave.";

}  // namespace codevault
