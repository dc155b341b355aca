#include "text/composite_format.hpp"

#include <cstddef>
#include <string>

#include "text/format_error.hpp"

namespace codevault::text {
namespace {

[[noreturn]] void RejectFormat() { throw FormatError("The format text is not well formed."); }

// Reads a format text from left to right; every method that consumes checks the end first.
class FormatReader {
 public:
  explicit FormatReader(std::u16string_view text) : text_(text) {}

  bool AtEnd() const { return position_ == text_.size(); }
  char16_t Take() { return text_[position_++]; }

  bool TakeIf(char16_t expected) {
    if (AtEnd() || text_[position_] != expected) return false;
    ++position_;
    return true;
  }

  void SkipBlanks() {
    while (TakeIf(u' ')) {
    }
  }

  // One or more ASCII digits. A value above `limit` is rejected as soon as it gets there,
  // so no run of digits can overflow.
  std::size_t TakeNumber(std::size_t limit) {
    if (!NextIsDigit()) RejectFormat();
    std::size_t value = 0;
    while (NextIsDigit()) {
      value = value * 10 + static_cast<std::size_t>(Take() - u'0');
      if (value > limit) RejectFormat();
    }
    return value;
  }

 private:
  bool NextIsDigit() const {
    return !AtEnd() && text_[position_] >= u'0' && text_[position_] <= u'9';
  }

  std::u16string_view text_;
  std::size_t position_ = 0;
};

// Far beyond any console line, yet small enough that a malformed format cannot make one item
// ask for gigabytes.
constexpr std::size_t MaxFieldWidth = 1'000'000;

struct Alignment {
  std::size_t width = 0;
  bool padAfter = false;
};

// The format text of an item has no effect on the argument, so it is only skipped. It ends at
// the first '}' that is not doubled; inside it "{{" and "}}" stand for braces, a lone '{' is
// an error.
void SkipFormatText(FormatReader& reader) {
  while (!reader.AtEnd()) {
    const char16_t unit = reader.Take();
    if (unit == u'{' && !reader.TakeIf(u'{')) RejectFormat();
    if (unit == u'}' && !reader.TakeIf(u'}')) return;
  }
  RejectFormat();  // the item was never closed
}

// The rest of an item after its '{': index [blanks] [',' [blanks] ['-'] width [blanks]]
// [':' format text] '}'. The index may have leading zeros but must be 0.
Alignment TakeItem(FormatReader& reader) {
  reader.TakeNumber(0);
  reader.SkipBlanks();
  Alignment alignment;
  if (reader.TakeIf(u',')) {
    reader.SkipBlanks();
    alignment.padAfter = reader.TakeIf(u'-');
    alignment.width = reader.TakeNumber(MaxFieldWidth);
    reader.SkipBlanks();
  }
  if (reader.TakeIf(u':')) {
    SkipFormatText(reader);  // consumes the closing '}'
  } else if (!reader.TakeIf(u'}')) {
    RejectFormat();
  }
  return alignment;
}

void AppendAligned(std::u16string& out, std::u16string_view argument, Alignment alignment) {
  const std::size_t padding =
      alignment.width > argument.size() ? alignment.width - argument.size() : 0;
  if (!alignment.padAfter) out.append(padding, u' ');
  out.append(argument);
  if (alignment.padAfter) out.append(padding, u' ');
}

}  // namespace

std::u16string FormatComposite(std::u16string_view format, std::u16string_view argument) {
  std::u16string out;
  FormatReader reader(format);
  while (!reader.AtEnd()) {
    const char16_t unit = reader.Take();
    if (unit == u'{') {
      if (reader.TakeIf(u'{')) {
        out.push_back(u'{');
      } else {
        AppendAligned(out, argument, TakeItem(reader));
      }
    } else if (unit == u'}') {
      if (!reader.TakeIf(u'}')) RejectFormat();
      out.push_back(u'}');
    } else {
      out.push_back(unit);
    }
  }
  return out;
}

}  // namespace codevault::text
