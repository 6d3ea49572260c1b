// halvero: lays two separating spouses' finances side by side.
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <exception>

#include "console/console.h"
#include "console/ncurses_terminal.h"
#include "hub/hub.h"
#include "model/shared.h"

namespace {

constexpr const char* kUsage =
    "usage: halvero [--help | --version]\n"
    "Runs HALVERO full screen in this terminal (80 x 25 or larger).\n";

}  // namespace

int main(int argc, char** argv) {
  if (argc > 1) {
    if (argc == 2 && std::strcmp(argv[1], "--help") == 0) {
      std::printf("%s", kUsage);
      return 0;
    }
    if (argc == 2 && std::strcmp(argv[1], "--version") == 0) {
      std::printf("halvero %s\n", HALVERO_VERSION);
      return 0;
    }
    std::fprintf(stderr, "halvero: unknown argument '%s'\n%s", argv[1], kUsage);
    return 2;
  }
  if (!isatty(STDIN_FILENO) || !isatty(STDOUT_FILENO)) {
    std::fprintf(stderr,
                 "halvero: needs a terminal on standard input and output\n");
    return 1;
  }
  // Whatever way the run ends, the terminal is given back before anything
  // is printed: END, F3 and F9 (ProgramEnd) through the terminal's
  // destructor, an error by Restore() here, std::terminate by its handler,
  // and signals by the handlers the terminal installs (SIGINT, SIGTERM and
  // SIGHUP exit with 128 + the signal; crashes re-raise after restoring).
  std::set_terminate([] {
    halvero::NcursesTerminal::Restore();
    std::abort();
  });
  try {
    halvero::NcursesTerminal terminal;
    halvero::Console console(terminal);
    halvero::Shared shared(console);
    try {
      halvero::RunProgram(shared);
    } catch (const halvero::ProgramEnd&) {
      console.Flush();
    }
  } catch (const std::exception& e) {
    halvero::NcursesTerminal::Restore();
    std::fprintf(stderr, "halvero: %s\n", e.what());
    return 1;
  } catch (...) {
    halvero::NcursesTerminal::Restore();
    std::fprintf(stderr, "halvero: stopped by an unexpected error\n");
    return 1;
  }
  return 0;
}
