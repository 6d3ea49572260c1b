#include "console/terminal_signals.h"

#include <fcntl.h>
#include <termios.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <csignal>
#include <cstring>

namespace halvero {
namespace {

volatile std::sig_atomic_t g_active = 0;
volatile std::sig_atomic_t g_end_signal = 0;
volatile std::sig_atomic_t g_stop_requested = 0;
volatile std::sig_atomic_t g_continued = 0;
volatile std::sig_atomic_t g_saves_under_way = 0;
struct termios g_saved_termios;
bool g_have_termios = false;
char g_restore_bytes[512];
std::size_t g_restore_length = 0;
int g_wake_pipe[2] = {-1, -1};

constexpr int kEndSignals[] = {SIGINT, SIGTERM, SIGHUP};
constexpr int kCrashSignals[] = {SIGSEGV, SIGABRT, SIGBUS,
                                 SIGFPE,  SIGILL,  SIGQUIT};
constexpr int kStopSignals[] = {SIGTSTP, SIGCONT};
constexpr int kMaxSignal = 65;
struct sigaction g_previous[kMaxSignal];
bool g_installed = false;

void Wake() {
  if (g_wake_pipe[1] < 0) return;
  const int saved = errno;
  const char byte = 1;
  [[maybe_unused]] const ssize_t n = write(g_wake_pipe[1], &byte, 1);
  errno = saved;
}

void OnEndSignal(int sig) {
  if (g_end_signal != 0 && g_saves_under_way == 0) {
    // Asked twice: the program is not getting to it, so end now. Not while
    // a file is being put in place: that would leave the new case only in
    // a hidden temporary file, so the wait after the save ends the program.
    RestoreFromSignal();
    _exit(128 + sig);
  }
  g_end_signal = sig;
  Wake();
}

void OnCrashSignal(int sig) {
  RestoreFromSignal();
  sigaction(sig, &g_previous[sig], nullptr);
  raise(sig);
}

void OnStop(int) {
  g_stop_requested = 1;
  Wake();
}
void OnContinue(int) {
  g_continued = 1;
  Wake();
}

void SetHandler(int sig, void (*handler)(int)) {
  struct sigaction sa;
  std::memset(&sa, 0, sizeof sa);
  sa.sa_handler = handler;
  sigemptyset(&sa.sa_mask);
  sa.sa_flags = 0;  // no SA_RESTART: the wait for input must be woken
  sigaction(sig, &sa, nullptr);
}

void OpenWakePipe() {
  if (g_wake_pipe[0] >= 0) return;
  if (pipe(g_wake_pipe) != 0) {
    g_wake_pipe[0] = g_wake_pipe[1] = -1;
    return;
  }
  for (int fd : g_wake_pipe) {
    fcntl(fd, F_SETFL, fcntl(fd, F_GETFL) | O_NONBLOCK);
    fcntl(fd, F_SETFD, FD_CLOEXEC);
  }
}

void DrainWakePipe() {
  if (g_wake_pipe[0] < 0) return;
  char buf[64];
  while (read(g_wake_pipe[0], buf, sizeof buf) > 0) {
  }
}

}  // namespace

bool SaveTerminalModes() {
  if (tcgetattr(STDIN_FILENO, &g_saved_termios) != 0) return false;
  g_have_termios = true;
  return true;
}

void RestoreTerminalModes() {
  if (g_have_termios) tcsetattr(STDIN_FILENO, TCSANOW, &g_saved_termios);
  tcflush(STDIN_FILENO, TCIFLUSH);
}

bool EchoOff() {
  if (!SaveTerminalModes()) return false;
  struct termios quiet = g_saved_termios;
  quiet.c_lflag &= ~static_cast<tcflag_t>(ECHO);
  quiet.c_lflag |= ICANON;
  tcsetattr(STDIN_FILENO, TCSADRAIN, &quiet);
  return true;
}

void EchoOn() {
  if (g_have_termios) tcsetattr(STDIN_FILENO, TCSADRAIN, &g_saved_termios);
}

bool TerminalActive() { return g_active != 0; }
void SetTerminalActive(bool active) { g_active = active ? 1 : 0; }

void SetRestoreBytes(std::string_view bytes) {
  g_restore_length = std::min(bytes.size(), sizeof g_restore_bytes);
  std::memcpy(g_restore_bytes, bytes.data(), g_restore_length);
}

void RestoreFromSignal() {
  if (!g_active) return;
  g_active = 0;
  std::size_t done = 0;
  while (done < g_restore_length) {
    const ssize_t n =
        write(STDOUT_FILENO, g_restore_bytes + done, g_restore_length - done);
    if (n <= 0) break;
    done += static_cast<std::size_t>(n);
  }
  RestoreTerminalModes();
}

void InstallSignalHandlers() {
  if (g_installed) return;
  OpenWakePipe();
  g_end_signal = 0;
  auto install = [](int sig, void (*handler)(int)) {
    sigaction(sig, nullptr, &g_previous[sig]);
    SetHandler(sig, handler);
  };
  for (int sig : kEndSignals) install(sig, OnEndSignal);
  for (int sig : kCrashSignals) install(sig, OnCrashSignal);
  install(SIGTSTP, OnStop);
  install(SIGCONT, OnContinue);
  g_installed = true;
}

void RemoveSignalHandlers() {
  if (!g_installed) return;
  for (int sig : kEndSignals) sigaction(sig, &g_previous[sig], nullptr);
  for (int sig : kCrashSignals) sigaction(sig, &g_previous[sig], nullptr);
  for (int sig : kStopSignals) sigaction(sig, &g_previous[sig], nullptr);
  g_installed = false;
}

SaveUnderWay::SaveUnderWay() { g_saves_under_way = g_saves_under_way + 1; }
SaveUnderWay::~SaveUnderWay() { g_saves_under_way = g_saves_under_way - 1; }

int SignalWakeFd() { return g_wake_pipe[0]; }

int PendingEndSignal() {
  DrainWakePipe();
  return g_end_signal;
}

bool TakeStopRequest() {
  if (!g_stop_requested) return false;
  g_stop_requested = 0;
  return true;
}

bool TakeContinued() {
  if (!g_continued) return false;
  g_continued = 0;
  return true;
}

void StopSelf() {
  SetHandler(SIGTSTP, SIG_DFL);
  raise(SIGTSTP);  // stops here until SIGCONT
  SetHandler(SIGTSTP, OnStop);
  g_continued = 0;
}

}  // namespace halvero
