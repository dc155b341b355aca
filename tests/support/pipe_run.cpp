#include "support/pipe_run.hpp"

#include <fcntl.h>
#include <poll.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <array>
#include <cerrno>
#include <csignal>
#include <string_view>
#include <thread>

namespace codevault::testing {

namespace {

using Clock = std::chrono::steady_clock;

// A descriptor that closes itself.
class Descriptor {
 public:
  Descriptor() = default;
  explicit Descriptor(int value) : value_(value) {}
  Descriptor(const Descriptor&) = delete;
  Descriptor& operator=(const Descriptor&) = delete;
  Descriptor(Descriptor&&) = delete;
  Descriptor& operator=(Descriptor&&) = delete;
  ~Descriptor() { Close(); }

  [[nodiscard]] int Get() const { return value_; }
  [[nodiscard]] bool IsOpen() const { return value_ >= 0; }
  void Close() {
    if (value_ >= 0) ::close(value_);
    value_ = -1;
  }
  void Reset(int value) {
    Close();
    value_ = value;
  }

 private:
  int value_ = -1;
};

struct Pipe {
  Descriptor read;
  Descriptor write;
};

void OpenPipe(Pipe& pipe) {
  std::array<int, 2> ends{-1, -1};
  if (::pipe2(ends.data(), O_CLOEXEC) != 0) return;
  pipe.read.Reset(ends[0]);
  pipe.write.Reset(ends[1]);
}

// Descriptors 0 to 2 of this process must be taken before any pipe is made: a pipe end
// landing on one of them would be lost to the child's own standard stream.
void TakeStandardDescriptors() {
  for (int descriptor = 0; descriptor <= 2; ++descriptor) {
    if (::fcntl(descriptor, F_GETFD) < 0) static_cast<void>(::open("/dev/null", O_RDWR));
  }
}

int MillisecondsUntil(Clock::time_point deadline) {
  const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(deadline - Clock::now());
  return static_cast<int>(std::max<std::chrono::milliseconds::rep>(left.count(), 0));
}

// Appends what is there; false at the end of the stream or on an error.
bool ReadSome(int descriptor, std::string& into) {
  std::array<char, 65536> chunk{};
  const ssize_t count = ::read(descriptor, chunk.data(), chunk.size());
  if (count < 0) return errno == EINTR || errno == EAGAIN;
  into.append(chunk.data(), static_cast<std::size_t>(count));
  return count > 0;
}

// The child gets SIGPIPE with its default action, whatever this process does with it: a
// program that forgets to ignore it must die of it here, as it would from a shell.
class SpawnAttributes {
 public:
  SpawnAttributes() {
    posix_spawnattr_init(&attributes_);
    sigset_t defaults;
    sigemptyset(&defaults);
    sigaddset(&defaults, SIGPIPE);
    sigset_t unblocked;
    sigemptyset(&unblocked);
    posix_spawnattr_setsigdefault(&attributes_, &defaults);
    posix_spawnattr_setsigmask(&attributes_, &unblocked);
    posix_spawnattr_setflags(&attributes_, POSIX_SPAWN_SETSIGDEF | POSIX_SPAWN_SETSIGMASK);
  }
  SpawnAttributes(const SpawnAttributes&) = delete;
  SpawnAttributes& operator=(const SpawnAttributes&) = delete;
  SpawnAttributes(SpawnAttributes&&) = delete;
  SpawnAttributes& operator=(SpawnAttributes&&) = delete;
  ~SpawnAttributes() { posix_spawnattr_destroy(&attributes_); }
  [[nodiscard]] const posix_spawnattr_t* Get() const { return &attributes_; }

 private:
  posix_spawnattr_t attributes_{};
};

class FileActions {
 public:
  FileActions() { posix_spawn_file_actions_init(&actions_); }
  FileActions(const FileActions&) = delete;
  FileActions& operator=(const FileActions&) = delete;
  FileActions(FileActions&&) = delete;
  FileActions& operator=(FileActions&&) = delete;
  ~FileActions() { posix_spawn_file_actions_destroy(&actions_); }
  [[nodiscard]] posix_spawn_file_actions_t* Get() { return &actions_; }

 private:
  posix_spawn_file_actions_t actions_{};
};

std::optional<int> AwaitExit(pid_t child, Clock::time_point deadline) {
  int status = 0;
  while (Clock::now() < deadline) {
    if (::waitpid(child, &status, WNOHANG) == child) return status;
    std::this_thread::sleep_for(std::chrono::milliseconds(5));
  }
  ::kill(child, SIGKILL);
  ::waitpid(child, &status, 0);
  return std::nullopt;
}

// The child's standard streams as the setup asks; the ends this process keeps stay in the
// pipes.
void ArrangeStreams(const StreamSetup& setup, FileActions& actions, Pipe& input, Pipe& output,
                    Pipe& errors) {
  switch (setup.input) {
    case Input::Bytes:
      OpenPipe(input);
      posix_spawn_file_actions_adddup2(actions.Get(), input.read.Get(), STDIN_FILENO);
      break;
    case Input::EndOfInput:
      posix_spawn_file_actions_addopen(actions.Get(), STDIN_FILENO, "/dev/null", O_RDONLY, 0);
      break;
    case Input::Closed:
      posix_spawn_file_actions_addclose(actions.Get(), STDIN_FILENO);
      break;
  }
  if (setup.output == Output::Closed) {
    posix_spawn_file_actions_addclose(actions.Get(), STDOUT_FILENO);
  } else {
    OpenPipe(output);
    posix_spawn_file_actions_adddup2(actions.Get(), output.write.Get(), STDOUT_FILENO);
  }
  OpenPipe(errors);
  posix_spawn_file_actions_adddup2(actions.Get(), errors.write.Get(), STDERR_FILENO);
}

// Writes what the pipe takes now; closes it once all is written or the reader has gone.
void FeedSome(Descriptor& pipe, std::string_view& pending) {
  const ssize_t count = ::write(pipe.Get(), pending.data(), pending.size());
  if (count > 0) pending.remove_prefix(static_cast<std::size_t>(count));
  if ((count < 0 && errno != EAGAIN && errno != EINTR) || pending.empty()) pipe.Close();
}

// Feeds the input and drains both outputs at once, so that a large input cannot stall the
// program's writes, nor full output pipes its reads; gives up at the deadline.
void Exchange(const StreamSetup& setup, Pipe& input, Pipe& output, Pipe& errors,
              Clock::time_point deadline, RunResult& result) {
  std::string_view pending = setup.inputBytes;
  if (input.write.IsOpen()) ::fcntl(input.write.Get(), F_SETFL, O_NONBLOCK);
  if (pending.empty()) input.write.Close();
  while ((input.write.IsOpen() || output.read.IsOpen() || errors.read.IsOpen()) &&
         Clock::now() < deadline) {
    std::array<pollfd, 3> streams{pollfd{input.write.Get(), POLLOUT, 0},
                                  pollfd{output.read.Get(), POLLIN, 0},
                                  pollfd{errors.read.Get(), POLLIN, 0}};
    if (::poll(streams.data(), streams.size(), MillisecondsUntil(deadline)) <= 0) continue;
    if (streams[0].revents != 0) FeedSome(input.write, pending);
    if (streams[1].revents != 0 && !ReadSome(output.read.Get(), result.output)) {
      output.read.Close();
    }
    if (setup.output == Output::ReaderLeavesEarly &&
        result.output.find('\n') != std::string::npos) {
      output.read.Close();
    }
    if (streams[2].revents != 0 && !ReadSome(errors.read.Get(), result.errors)) {
      errors.read.Close();
    }
  }
}

}  // namespace

RunResult RunProgram(const std::string& program, const StreamSetup& setup,
                     const std::vector<std::string>& arguments) {
  TakeStandardDescriptors();
  // Writing to a program that has gone must fail here, not kill the test.
  static_cast<void>(std::signal(SIGPIPE, SIG_IGN));

  FileActions actions;
  Pipe input;
  Pipe output;
  Pipe errors;
  ArrangeStreams(setup, actions, input, output, errors);
  const SpawnAttributes attributes;
  std::string path = program;
  std::vector<std::string> argumentTexts = arguments;
  std::vector<char*> argumentVector{path.data()};
  for (std::string& argument : argumentTexts) argumentVector.push_back(argument.data());
  argumentVector.push_back(nullptr);
  pid_t child = -1;
  RunResult result;
  if (posix_spawn(&child, path.c_str(), actions.Get(), attributes.Get(), argumentVector.data(),
                  environ) != 0) {
    return result;
  }
  input.read.Close();
  output.write.Close();
  errors.write.Close();
  if (setup.output == Output::ReaderGone) output.read.Close();

  const auto deadline = Clock::now() + RunLimit;
  Exchange(setup, input, output, errors, deadline, result);
  result.status = AwaitExit(child, deadline);
  return result;
}

}  // namespace codevault::testing
