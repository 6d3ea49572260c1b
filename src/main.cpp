// halvero: lays two separating spouses' finances side by side.
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <exception>
#include <string>

#include "console/console.h"
#include "console/ncurses_terminal.h"
#include "hub/hub.h"
#include "model/shared.h"

namespace {

constexpr const char* kUsage =
    "usage: halvero [--help | --version] [--printer DEST]\n"
    "Runs HALVERO full screen in this terminal (80 x 25 or larger).\n"
    "  --printer DEST  where reports go: cups (the default CUPS queue),\n"
    "                  cups:QUEUE, or a device path such as /dev/usb/lp0;\n"
    "                  without it (and without HALVERO_PRINTER in the\n"
    "                  environment) a text file and a PDF in the current\n"
    "                  directory.\n";

}  // namespace

int main(int argc, char** argv) {
  // The option wins over the environment.
  const char* printer = std::getenv("HALVERO_PRINTER");
  std::string printer_setting = printer != nullptr ? printer : "";
  for (int i = 1; i < argc; ++i) {
    const std::string arg = argv[i];
    if (argc == 2 && arg == "--help") {
      std::printf("%s", kUsage);
      return 0;
    }
    if (argc == 2 && arg == "--version") {
      std::printf("halvero %s\n", HALVERO_VERSION);
      return 0;
    }
    if (arg == "--printer" && i + 1 < argc) {
      printer_setting = argv[++i];
    } else if (arg.rfind("--printer=", 0) == 0) {
      printer_setting = arg.substr(10);
    } else {
      std::fprintf(stderr, "halvero: unknown argument '%s'\n%s", argv[i],
                   kUsage);
      return 2;
    }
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
    shared.printer = printer_setting;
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
