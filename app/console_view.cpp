#include "console_view.hpp"

#include "console/console.hpp"
#include "display_texts.hpp"
#include "text/composite_format.hpp"

namespace codevault {

void ConsoleView::ShowIntro() { console::WriteLine(IntroText); }

void ConsoleView::ShowPrompt() { console::Write(PromptText); }

void ConsoleView::ShowResult(std::u16string_view messageText) {
  // Formatted in full first: a format error leaves nothing half-written.
  console::WriteLine(text::FormatComposite(ResultFormat, messageText));
}

void ConsoleView::ShowFailure() { console::WriteLine(FailureText); }

void ConsoleView::ShowClosing() { console::WriteLine(ClosingText); }

}  // namespace codevault
