#pragma once

#include <chrono>
#include <optional>
#include <string>
#include <vector>

// One run of the built program with its standard streams set up the way a broken pipeline
// or a careless script leaves them. Every run ends within a time limit: a program still
// going then is killed.
namespace codevault::testing {

// Key derivation takes about a second, far longer under the sanitizers.
inline constexpr std::chrono::seconds RunLimit{120};

enum class Input {
  Bytes,       // a pipe that carries the given bytes, then ends
  EndOfInput,  // /dev/null: at its end from the start
  Closed,      // descriptor 0 not open at all
};

enum class Output {
  Captured,           // a pipe read to its end
  Closed,             // descriptor 1 not open at all
  ReaderLeavesEarly,  // a pipe whose reader goes once the first line has arrived
  ReaderGone,         // a pipe whose reader has gone before the program starts
};

struct StreamSetup {
  Input input = Input::Bytes;
  std::string inputBytes;
  Output output = Output::Captured;
};

struct RunResult {
  std::optional<int> status;  // the wait status; none when the run was killed
  std::string output;         // what was read of standard output
  std::string errors;         // everything on standard error
};

// `arguments` follow the program's name on its command line.
RunResult RunProgram(const std::string& program, const StreamSetup& setup,
                     const std::vector<std::string>& arguments = {});

}  // namespace codevault::testing
