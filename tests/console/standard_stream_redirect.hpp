#pragma once

#include <fcntl.h>
#include <unistd.h>

#include <string>

namespace codevault::console::test_support {

// Opens /dev/null on any of descriptors 0 to 2 that is closed (a run with no standard
// input): else the pipes and terminals that tests make could land on them.
inline bool TakeStandardDescriptors() {
  for (int descriptor = 0; descriptor <= 2; ++descriptor) {
    if (::fcntl(descriptor, F_GETFD) < 0) {
      ::open("/dev/null", O_RDWR);
    }
  }
  return true;
}

// Puts another descriptor in place of a standard stream (0, 1 or 2) and puts the
// original back when it goes.
class StandardStreamRedirect {
 public:
  StandardStreamRedirect(int stream, int replacement)
      : stream_(stream), saved_(::fcntl(stream, F_DUPFD_CLOEXEC, 3)) {
    ::dup2(replacement, stream_);
  }
  StandardStreamRedirect(const StandardStreamRedirect&) = delete;
  StandardStreamRedirect& operator=(const StandardStreamRedirect&) = delete;
  ~StandardStreamRedirect() {
    if (saved_ >= 0) {
      ::dup2(saved_, stream_);
      ::close(saved_);
    } else {
      ::close(stream_);
    }
  }

 private:
  int stream_;
  int saved_;
};

// Both ends of a pipe, closed when the object goes.
struct Pipe {
  int readEnd = -1;
  int writeEnd = -1;

  Pipe() {
    int ends[2];
    if (::pipe2(ends, O_CLOEXEC) == 0) {
      readEnd = ends[0];
      writeEnd = ends[1];
    }
  }
  Pipe(const Pipe&) = delete;
  Pipe& operator=(const Pipe&) = delete;
  ~Pipe() {
    CloseReadEnd();
    CloseWriteEnd();
  }

  void CloseReadEnd() {
    if (readEnd >= 0) ::close(readEnd);
    readEnd = -1;
  }
  void CloseWriteEnd() {
    if (writeEnd >= 0) ::close(writeEnd);
    writeEnd = -1;
  }

  // Everything the pipe holds right now, without waiting for more.
  std::string ReadAvailable() const {
    const int flags = ::fcntl(readEnd, F_GETFL);
    ::fcntl(readEnd, F_SETFL, flags | O_NONBLOCK);
    std::string bytes;
    char chunk[4096];
    ssize_t count = 0;
    while ((count = ::read(readEnd, chunk, sizeof chunk)) > 0) {
      bytes.append(chunk, static_cast<std::size_t>(count));
    }
    ::fcntl(readEnd, F_SETFL, flags);
    return bytes;
  }
};

}  // namespace codevault::console::test_support
