// The real terminal through ncursesw: code-page-437 glyphs as UTF-8, PC
// colours, keys in the two-character form, xterm mouse reports as pixel
// positions, and a terminal that is always restored on the way out.
#ifndef HALVERO_CONSOLE_NCURSES_TERMINAL_H_
#define HALVERO_CONSOLE_NCURSES_TERMINAL_H_

#include <deque>
#include <map>
#include <string>
#include <vector>

#include "console/terminal.h"
#include "console/wide_glyphs.h"

namespace halvero {

// How a PC colour pair is shown on a terminal with `colours` colours:
// curses colour numbers and the attributes that make up for what the
// terminal lacks (bold for a bright foreground on an 8-colour terminal,
// blink for foregrounds 16-31).
struct CursesColours {
  int fg = 7;
  int bg = 0;
  bool bold = false;
  bool blink = false;
  bool operator==(const CursesColours&) const = default;
};
CursesColours MapPcColours(int fg, int bg, int colours);

// Where the 80 x 25 screen starts on a larger window: centred, 0-based.
struct ScreenOrigin {
  int column = 0;
  int row = 0;
  bool operator==(const ScreenOrigin&) const = default;
};
ScreenOrigin CentredOrigin(int columns, int rows);

// Whether a terminal description can address the cursor; such a terminal
// is refused before anything is written to it. False for an unknown type.
bool CanAddressCursor(const char* term);

// The lines shown instead of the program's screen while the window is
// smaller than 80 x 25, wrapped to `columns`.
std::vector<std::string> TooSmallMessage(int columns, int rows);

class NcursesTerminal : public Terminal {
 public:
  // Takes over the terminal; the destructor (and the signal handlers
  // installed here) give it back as it was. Throws std::runtime_error, with
  // nothing written to the terminal, when it cannot be used (no terminal
  // type, or one that cannot address the cursor, such as "dumb"). Poll
  // throws EndSignal for SIGINT, SIGTERM and SIGHUP.
  NcursesTerminal();
  ~NcursesTerminal() override;
  NcursesTerminal(const NcursesTerminal&) = delete;
  NcursesTerminal& operator=(const NcursesTerminal&) = delete;

  void Present(const CellScreen& screen) override;
  std::optional<InputEvent> Poll(int timeout_ms) override;
  void Beep() override;
  bool HasMouse() const override;
  void Pause(int milliseconds) override;

  // Gives the terminal back: mouse reports off, attributes reset, cursor
  // shown, alternate screen left, echo and line mode back, pending input
  // dropped, the signal handlers that were there before put back.
  // Idempotent; also run (in a signal-safe form) by the crash handlers.
  static void Restore();

 private:
  struct Raw {
    int value = 0;
    bool is_key_code = false;
  };
  std::optional<Raw> NextRaw(int timeout_ms);
  std::optional<InputEvent> Decode(Raw raw);
  std::optional<InputEvent> DecodeEscape();
  void QueueCursesMouse();
  void MouseOn();
  void MouseOff();
  void HandleResize();
  void HandleSignals();
  void Suspend();
  void Redraw();
  void ShowTooSmall();
  void DrawCell(int row, int column, int width, const Cell& cell);
  void QueueMouse(bool right, bool pressed, int column, int row);
  int PairFor(int fg, int bg);

  CellScreen latest_;  // the last screen the program presented
  CellScreen shown_;   // what curses' virtual screen holds
  bool shown_valid_ = false;
  bool too_small_ = false;
  bool message_shown_ = false;  // the too-small message is on the terminal
  int empty_reads_ = 0;
  bool mouse_ = false;
  bool own_sgr_mode_ = false;  // 1006 written by us, reports parsed by us
  bool fullwidth_ = true;
  ScreenOrigin origin_;  // the screen's top left on the window
  std::deque<Raw> pending_;
  std::deque<InputEvent> events_;
  std::map<int, int> pairs_;
  int next_pair_ = 1;
};

}  // namespace halvero

#endif  // HALVERO_CONSOLE_NCURSES_TERMINAL_H_
