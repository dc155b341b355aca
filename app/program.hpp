#pragma once

#include <span>
#include <string>

namespace codevault {

// The main class: registers the services once, then runs the dialogue once.
class Program {
 public:
  Program() = delete;

  // Registers CodeReader, ConsoleView and Vault, in that order. Does its work at most
  // once per process, however often it is called.
  static void RunOneTimeSetUp();

  // One pass: intro, prompt, one code, one unlock attempt, result or failure, closing
  // line, one key press. The arguments are accepted and ignored.
  static void Main(std::span<const std::u16string> arguments);
};

}  // namespace codevault
