#include "console/file_descriptor_posix.hpp"

#include <poll.h>
#include <unistd.h>

#include <array>
#include <cerrno>

namespace codevault::console {

namespace {

// Waits until the descriptor is ready for the given events; returns at once on any
// error, since the read or write that follows will report it.
void WaitUntilReady(int descriptor, short events) noexcept {
  pollfd request{descriptor, events, 0};
  while (::poll(&request, 1, -1) < 0 && errno == EINTR) {
  }
}

bool WouldBlock(int error) { return error == EAGAIN || error == EWOULDBLOCK; }

}  // namespace

ReadResult FileDescriptorSource::Read(std::span<char> into) {
  for (;;) {
    const ssize_t count = ::read(descriptor_, into.data(), into.size());
    if (count >= 0) {
      return ReadResult{static_cast<std::size_t>(count), {}};
    }
    const int error = errno;
    if (error == EINTR) {
      continue;
    }
    if (WouldBlock(error)) {
      WaitUntilReady(descriptor_, POLLIN);
      continue;
    }
    return ReadResult{0, std::error_code(error, std::system_category())};
  }
}

std::error_code WriteAll(int descriptor, std::string_view bytes) noexcept {
  while (!bytes.empty()) {
    const ssize_t count = ::write(descriptor, bytes.data(), bytes.size());
    if (count > 0) {
      bytes.remove_prefix(static_cast<std::size_t>(count));
      continue;
    }
    if (count == 0) {
      // Nothing taken and no reason given: repeating would spin for ever.
      return std::make_error_code(std::errc::io_error);
    }
    const int error = errno;
    if (error == EINTR) {
      continue;
    }
    if (WouldBlock(error)) {
      WaitUntilReady(descriptor, POLLOUT);
      continue;
    }
    return {error, std::system_category()};
  }
  return {};
}

void DrainPendingInput(int descriptor, std::chrono::milliseconds quietTime) noexcept {
  // Bounded, so that a flood of input (a held key, a paste) cannot keep the program here.
  constexpr int MaximumReads = 64;
  std::array<char, 256> dropped{};
  for (int reads = 0; reads < MaximumReads;) {
    pollfd request{descriptor, POLLIN, 0};
    const int ready = ::poll(&request, 1, static_cast<int>(quietTime.count()));
    if (ready < 0 && errno == EINTR) {
      continue;
    }
    if (ready <= 0 || (request.revents & POLLIN) == 0) {
      return;
    }
    const ssize_t count = ::read(descriptor, dropped.data(), dropped.size());
    if (count < 0 && errno == EINTR) {
      continue;
    }
    if (count <= 0) {
      return;
    }
    ++reads;
  }
}

}  // namespace codevault::console
