#pragma once

#include <string_view>

namespace codevault {

// Writes the dialogue's fixed lines to the console. Holds no state.
class ConsoleView {
 public:
  void ShowIntro();
  // Leaves the cursor after the prompt, so the typed code stands on the same line.
  void ShowPrompt();
  void ShowResult(std::u16string_view messageText);
  void ShowFailure();
  void ShowClosing();
};

}  // namespace codevault
