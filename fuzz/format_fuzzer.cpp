// FormatComposite with arbitrary format text and argument: either the format error or
// exactly the text of a reference model, a state machine over the documented grammar
//   '{' index [blanks] [',' [blanks] ['-'] width [blanks]] [':' format-text] '}'
// written apart from the parser under test.
//
// Input: the first byte gives the argument's length in input bytes (modulo 32); the
// argument's bytes follow, then the format's.

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <string_view>

#include "fuzz_support.hpp"
#include "text/composite_format.hpp"

namespace {

using codevault::fuzz::Require;

constexpr std::size_t MaxWidth = 1'000'000;
// Many wide items could ask for gigabytes; such inputs show nothing new and are skipped.
constexpr std::size_t MaxResultLength = std::size_t{1} << 22;

enum class State {
  Text,
  AfterOpen,    // '{' outside an item
  AfterClose,   // '}' outside an item
  Index,        // inside the argument number
  AfterIndex,   // blanks after the argument number
  AfterComma,   // ',' and any blanks after it
  AfterMinus,   // '-' before the width
  Width,        // inside the width
  AfterWidth,   // blanks after the width
  FormatText,   // after ':'
  FormatOpen,   // '{' inside the format text
  FormatClose,  // '}' inside the format text: doubled, or the end of the item
};

bool IsDigit(char16_t unit) { return unit >= u'0' && unit <= u'9'; }

struct Outcome {
  bool wellFormed = false;
  bool tooLarge = false;
  std::u16string text;
};

class ReferenceFormatter {
 public:
  explicit ReferenceFormatter(std::u16string_view argument) : argument_(argument) {}

  Outcome Run(std::u16string_view format) {
    for (const char16_t unit : format) {
      if (!Step(unit)) return {};
      if (outcome_.tooLarge) return outcome_;
    }
    if (state_ == State::FormatClose) {
      if (!EndItem()) return {};
    } else if (state_ != State::Text) {
      return {};
    }
    outcome_.wellFormed = true;
    return outcome_;
  }

 private:
  bool Step(char16_t unit) {
    switch (state_) {
      case State::Text:
      case State::AfterOpen:
      case State::AfterClose:
        return StepOutsideItem(unit);
      case State::FormatText:
      case State::FormatOpen:
      case State::FormatClose:
        return StepInFormatText(unit);
      default:
        return StepInItem(unit);
    }
  }

  bool StepOutsideItem(char16_t unit) {
    switch (state_) {
      case State::AfterOpen:
        if (unit == u'{') {
          Emit(1, u'{');
          state_ = State::Text;
          return true;
        }
        if (!IsDigit(unit)) return false;
        indexIsZero_ = unit == u'0';
        width_ = 0;
        padAfter_ = false;
        state_ = State::Index;
        return true;
      case State::AfterClose:
        if (unit != u'}') return false;
        Emit(1, u'}');
        state_ = State::Text;
        return true;
      default:
        if (unit == u'{') {
          state_ = State::AfterOpen;
        } else if (unit == u'}') {
          state_ = State::AfterClose;
        } else {
          Emit(1, unit);
        }
        return true;
    }
  }

  // From the argument number to the colon or the closing brace.
  bool StepInItem(char16_t unit) {
    switch (state_) {
      case State::Index:
        if (IsDigit(unit)) {
          indexIsZero_ = indexIsZero_ && unit == u'0';
          return true;
        }
        return AfterNumber(unit, State::AfterIndex, true);
      case State::AfterIndex:
        return AfterNumber(unit, State::AfterIndex, true);
      case State::AfterComma:
        if (unit == u' ') return true;
        if (unit == u'-') {
          padAfter_ = true;
          state_ = State::AfterMinus;
          return true;
        }
        [[fallthrough]];
      case State::AfterMinus:
        if (!IsDigit(unit)) return false;
        width_ = static_cast<std::size_t>(unit - u'0');
        state_ = State::Width;
        return true;
      case State::Width:
        if (IsDigit(unit)) {
          // Saturates: any value past the limit is as bad as any other.
          width_ = std::min(width_ * 10 + static_cast<std::size_t>(unit - u'0'), MaxWidth + 1);
          return true;
        }
        return AfterNumber(unit, State::AfterWidth, false);
      default:
        return AfterNumber(unit, State::AfterWidth, false);
    }
  }

  bool StepInFormatText(char16_t unit) {
    switch (state_) {
      case State::FormatOpen:
        if (unit != u'{') return false;
        state_ = State::FormatText;
        return true;
      case State::FormatClose:
        if (unit == u'}') {
          state_ = State::FormatText;
          return true;
        }
        if (!EndItem()) return false;
        return Step(unit);  // the unit after the item belongs to the text
      default:
        if (unit == u'{') state_ = State::FormatOpen;
        if (unit == u'}') state_ = State::FormatClose;
        return true;
    }
  }

  // What may follow the index or the width: blanks, then a comma (after the index only),
  // a colon or the closing brace.
  bool AfterNumber(char16_t unit, State blanks, bool commaAllowed) {
    if (unit == u' ') {
      state_ = blanks;
      return true;
    }
    if (unit == u',' && commaAllowed) {
      state_ = State::AfterComma;
      return true;
    }
    if (unit == u':') {
      state_ = State::FormatText;
      return true;
    }
    return unit == u'}' && EndItem();
  }

  bool EndItem() {
    if (!indexIsZero_ || width_ > MaxWidth) return false;
    const std::size_t padding = width_ > argument_.size() ? width_ - argument_.size() : 0;
    if (!padAfter_) Emit(padding, u' ');
    for (const char16_t unit : argument_) Emit(1, unit);
    if (padAfter_) Emit(padding, u' ');
    state_ = State::Text;
    return true;
  }

  void Emit(std::size_t count, char16_t unit) {
    if (outcome_.text.size() + count > MaxResultLength) {
      outcome_.tooLarge = true;
      return;
    }
    outcome_.text.append(count, unit);
  }

  std::u16string_view argument_;
  State state_ = State::Text;
  bool indexIsZero_ = false;
  bool padAfter_ = false;
  std::size_t width_ = 0;
  Outcome outcome_;
};

std::optional<std::u16string> Format(std::u16string_view format, std::u16string_view argument) {
  return codevault::fuzz::UnlessFormatError(
      [format, argument] { return codevault::text::FormatComposite(format, argument); });
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  if (size == 0) return 0;
  const std::span input(data, size);
  const std::size_t argumentBytes = std::min<std::size_t>(input[0] % 32, size - 1);
  const std::u16string argument = codevault::fuzz::BytesToUnits(input.subspan(1, argumentBytes));
  const std::u16string format = codevault::fuzz::BytesToUnits(input.subspan(1 + argumentBytes));

  const Outcome expected = ReferenceFormatter(argument).Run(format);
  if (expected.tooLarge) return 0;
  const std::optional<std::u16string> formatted = Format(format, argument);
  Require(formatted.has_value() == expected.wellFormed, "accepts where the model rejects or back");
  if (formatted) Require(*formatted == expected.text, "formats to another text than the model");
  return 0;
}
