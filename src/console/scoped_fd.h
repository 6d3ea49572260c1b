// An open file descriptor owned by one object and closed when it goes, so no
// path out of a function (an early return, a failed step) leaks one.
#ifndef HALVERO_CONSOLE_SCOPED_FD_H_
#define HALVERO_CONSOLE_SCOPED_FD_H_

#include <unistd.h>

#include <cerrno>
#include <utility>

namespace halvero {

class ScopedFd {
 public:
  ScopedFd() = default;
  explicit ScopedFd(int fd) : fd_(fd) {}
  ~ScopedFd() { Close(); }
  ScopedFd(ScopedFd&& other) noexcept : fd_(std::exchange(other.fd_, -1)) {}
  ScopedFd& operator=(ScopedFd&& other) noexcept {
    if (this != &other) {
      Close();
      fd_ = std::exchange(other.fd_, -1);
    }
    return *this;
  }
  ScopedFd(const ScopedFd&) = delete;
  ScopedFd& operator=(const ScopedFd&) = delete;

  int get() const { return fd_; }
  bool valid() const { return fd_ >= 0; }

  // Closes now; false with errno set when close() failed, which for a file
  // just written can be the first word of a full disk. errno is otherwise
  // left as it was, so a failure being reported keeps its reason.
  bool Close() {
    if (fd_ < 0) return true;
    const int saved = errno;
    const bool ok = ::close(std::exchange(fd_, -1)) == 0;
    if (ok) errno = saved;
    return ok;
  }

 private:
  int fd_ = -1;
};

}  // namespace halvero

#endif  // HALVERO_CONSOLE_SCOPED_FD_H_
