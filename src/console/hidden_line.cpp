#include "console/hidden_line.h"

#include <poll.h>
#include <unistd.h>

#include <cerrno>
#include <csignal>
#include <cstdio>

#include "console/terminal_signals.h"

namespace halvero {
namespace {

// Echo off and the terminal layer's handlers in place for as long as it
// lives; then echo back, the former handlers back, and a noted ending
// signal raised again under them.
class HiddenTyping {
 public:
  HiddenTyping() {
    SetRestoreBytes("");
    echo_off_ = EchoOff();
    SetTerminalActive(echo_off_);
    InstallSignalHandlers();
  }
  ~HiddenTyping() {
    const int noted = PendingEndSignal();
    if (echo_off_) EchoOn();
    SetTerminalActive(false);
    RemoveSignalHandlers();
    TakeStopRequest();
    TakeContinued();
    if (noted != 0) std::raise(noted);
  }
  HiddenTyping(const HiddenTyping&) = delete;
  HiddenTyping& operator=(const HiddenTyping&) = delete;

 private:
  bool echo_off_ = false;
};

}  // namespace

bool InputIsTerminal() { return ::isatty(STDIN_FILENO) != 0; }

bool ReadHiddenLine(const std::string& prompt, std::string* line) {
  line->clear();
  bool done = false;
  {
    // Echo goes off before the prompt shows, so nothing typed after it is
    // ever echoed.
    HiddenTyping quiet;
    std::fputs(prompt.c_str(), stderr);
    std::fflush(stderr);
    for (;;) {
      if (PendingEndSignal() != 0) break;
      pollfd in[2] = {{STDIN_FILENO, POLLIN, 0}, {SignalWakeFd(), POLLIN, 0}};
      const int ready = ::poll(in, in[1].fd >= 0 ? 2 : 1, 100);
      if (ready == 0 || (ready < 0 && errno == EINTR)) continue;
      if (PendingEndSignal() != 0) break;
      if (ready > 0 && in[0].revents == 0) continue;  // only the wake-up
      char ch = 0;
      const ssize_t n = ready < 0 ? -1 : ::read(STDIN_FILENO, &ch, 1);
      if (PendingEndSignal() != 0) break;
      if (n < 0 && errno == EINTR) continue;
      if (n <= 0) break;
      if (ch == '\n') {
        done = true;
        break;
      }
      line->push_back(ch);
    }
    std::fputc('\n', stderr);
  }
  if (!line->empty() && line->back() == '\r') line->pop_back();
  return done;
}

}  // namespace halvero
