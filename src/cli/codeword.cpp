#include "cli/codeword.h"

#include <poll.h>
#include <signal.h>
#include <termios.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <iterator>

#include "console/cp437.h"

namespace halvero {
namespace {

// A codeword file is one short line; anything longer is not one.
constexpr std::size_t kMaxCodewordFileBytes = 4096;

volatile sig_atomic_t g_prompt_signal = 0;

void NoteSignal(int signo) { g_prompt_signal = signo; }

// Echo off for the prompt. A signal that would end the program is only
// noted; the read is then left, echo is switched back on and the signal is
// raised again, so the shell never gets a terminal that hides what is typed.
class EchoOff {
 public:
  EchoOff() {
    ok_ = ::tcgetattr(STDIN_FILENO, &saved_) == 0;
    struct sigaction sa {};
    sa.sa_handler = NoteSignal;
    sigemptyset(&sa.sa_mask);
    for (std::size_t i = 0; i < kSignals; ++i) {
      ::sigaction(kEnding[i], &sa, &old_[i]);
    }
    struct sigaction ignore {};
    ignore.sa_handler = SIG_IGN;
    sigemptyset(&ignore.sa_mask);
    ::sigaction(SIGTSTP, &ignore, &old_tstp_);
    if (ok_) {
      termios quiet = saved_;
      quiet.c_lflag &= ~static_cast<tcflag_t>(ECHO);
      quiet.c_lflag |= ICANON;
      ::tcsetattr(STDIN_FILENO, TCSADRAIN, &quiet);
    }
  }
  ~EchoOff() {
    if (ok_) ::tcsetattr(STDIN_FILENO, TCSADRAIN, &saved_);
    ::sigaction(SIGTSTP, &old_tstp_, nullptr);
    for (std::size_t i = 0; i < kSignals; ++i) {
      ::sigaction(kEnding[i], &old_[i], nullptr);
    }
    if (g_prompt_signal != 0) {
      const int signo = g_prompt_signal;
      g_prompt_signal = 0;
      ::raise(signo);
    }
  }
  EchoOff(const EchoOff&) = delete;
  EchoOff& operator=(const EchoOff&) = delete;

 private:
  static constexpr int kEnding[] = {SIGINT, SIGTERM, SIGHUP, SIGQUIT};
  static constexpr std::size_t kSignals = std::size(kEnding);
  termios saved_{};
  bool ok_ = false;
  struct sigaction old_[kSignals] {};
  struct sigaction old_tstp_ {};
};

// One line typed on the terminal without echo; false when the input ended
// or a signal came first.
bool ReadHidden(const std::string& prompt, std::string* line) {
  line->clear();
  bool done = false;
  {
    // Echo goes off before the prompt shows, so nothing typed after it is
    // ever echoed.
    EchoOff quiet;
    std::fputs(prompt.c_str(), stderr);
    std::fflush(stderr);
    for (;;) {
      // Polled with a short timeout, so a signal noted just before a read
      // never leaves the prompt waiting.
      if (g_prompt_signal != 0) break;
      pollfd in{STDIN_FILENO, POLLIN, 0};
      const int ready = ::poll(&in, 1, 100);
      if (ready == 0 || (ready < 0 && errno == EINTR)) continue;
      char ch = 0;
      const ssize_t n = ready < 0 ? -1 : ::read(STDIN_FILENO, &ch, 1);
      if (g_prompt_signal != 0) break;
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

bool ReadCodewordFile(const std::string& name, std::string* codeword,
                      std::string* err) {
  std::ifstream in(name, std::ios::binary);
  if (!in) {
    *err = name + ": cannot read the codeword file: " + std::strerror(errno);
    return false;
  }
  std::string text;
  text.assign(std::istreambuf_iterator<char>(in),
              std::istreambuf_iterator<char>());
  if (in.bad() || text.size() > kMaxCodewordFileBytes) {
    *err = name + ": not a codeword file (one short line)";
    return false;
  }
  const std::size_t end = text.find('\n');
  if (end != std::string::npos) text.resize(end);
  if (!text.empty() && text.back() == '\r') text.pop_back();
  *codeword = text;
  return true;
}

}  // namespace

std::optional<std::string> TakeEnvironmentCodeword() {
  char* value = std::getenv(kCodewordVariable);
  if (value == nullptr) return std::nullopt;
  std::string text = value;
  std::memset(value, 0, text.size());
  ::unsetenv(kCodewordVariable);
  return text;
}

CodewordStatus GetCodeword(const CodewordRequest& request,
                           std::string* codeword, std::string* err) {
  std::string text;
  if (!request.file.empty()) {
    if (!ReadCodewordFile(request.file, &text, err)) {
      return CodewordStatus::kFailed;
    }
  } else if (request.environment) {
    text = *request.environment;
  } else if (::isatty(STDIN_FILENO)) {
    const std::string prompt = "Codeword for " + request.case_name + ": ";
    if (!ReadHidden(prompt, &text)) {
      *err = request.case_name + ": no codeword typed";
      return CodewordStatus::kFailed;
    }
    if (request.confirm) {
      std::string again;
      if (!ReadHidden("The same codeword again: ", &again) || again != text) {
        *err = request.case_name + ": the two codewords typed differ";
        return CodewordStatus::kFailed;
      }
    }
  } else {
    *err = request.case_name +
           ": a codeword is needed: give --codeword-file FILE or set " +
           kCodewordVariable + " (standard input is not a terminal)";
    return CodewordStatus::kUsage;
  }
  // The full-screen program holds typed text in code page 437.
  *codeword = Utf8ToCp437(text);
  return CodewordStatus::kOk;
}

}  // namespace halvero
