// The real terminal through ncursesw: code-page-437 glyphs as UTF-8, PC
// colours, keys in the two-character form, xterm mouse reports as pixel
// positions, and a terminal that is always restored on the way out.
#ifndef HALVERO_CONSOLE_NCURSES_TERMINAL_H_
#define HALVERO_CONSOLE_NCURSES_TERMINAL_H_

#include "console/terminal.h"

namespace halvero {

class NcursesTerminal : public Terminal {
 public:
  // Takes over the terminal; the destructor (and the signal handlers
  // installed here) give it back as it was.
  NcursesTerminal();
  ~NcursesTerminal() override;
  NcursesTerminal(const NcursesTerminal&) = delete;
  NcursesTerminal& operator=(const NcursesTerminal&) = delete;

  void Present(const CellScreen& screen) override;
  std::optional<InputEvent> Poll(int timeout_ms) override;
  void Beep() override;
  bool HasMouse() const override;
  void Pause(int milliseconds) override;

  // Gives the terminal back (idempotent; safe from a signal handler path).
  static void Restore();
};

}  // namespace halvero

#endif  // HALVERO_CONSOLE_NCURSES_TERMINAL_H_
