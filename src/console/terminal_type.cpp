// Kept apart from the rest of the terminal: <term.h> defines macros named
// after the capabilities ("lines", "columns") that other code would trip on,
// so it comes after every other header.
#include <curses.h>
#include <unistd.h>

#include "console/ncurses_terminal.h"
// clang-format off
#include <term.h>
// clang-format on

namespace halvero {

bool CanAddressCursor(const char* term) {
  if (term == nullptr || *term == '\0') return false;
  int err = 0;
  TERMINAL* const before = cur_term;
  // Reads the description only; nothing reaches the terminal.
  if (setupterm(const_cast<char*>(term), STDOUT_FILENO, &err) != OK) {
    return false;
  }
  const char* cup = tigetstr(const_cast<char*>("cup"));
  const bool ok = cup != nullptr && cup != reinterpret_cast<const char*>(-1) &&
                  tigetflag(const_cast<char*>("hc")) <= 0;
  del_curterm(cur_term);
  set_curterm(before);
  return ok;
}

}  // namespace halvero
