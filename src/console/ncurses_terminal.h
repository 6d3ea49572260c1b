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

// What one cell of the 40-column opening screen shows over the two terminal
// columns it covers, as UTF-8: ASCII in its fullwidth form, shades and blocks
// twice, box pieces stretched (their left arm drawn in the left half). A
// terminal without fullwidth glyphs (the Linux console's fonts have none)
// gets the ASCII character followed by a space instead.
std::string WideCellText(unsigned char code, bool fullwidth = true);

// Whether the terminal type can show fullwidth characters.
bool HasFullwidthGlyphs(const char* term);

// The lines shown instead of the program's screen while the window is
// smaller than 80 x 25, wrapped to `columns`.
std::vector<std::string> TooSmallMessage(int columns, int rows);

class NcursesTerminal : public Terminal {
 public:
  // Takes over the terminal; the destructor (and the signal handlers
  // installed here) give it back as it was. Throws std::runtime_error when
  // the terminal cannot be used.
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
  // dropped. Idempotent; also run (in a signal-safe form) by the handlers of
  // SIGINT, SIGTERM, SIGHUP and of the crash signals.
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
  int PairFor(int fg, int bg);

  CellScreen latest_;  // the last screen the program presented
  CellScreen shown_;   // what curses' virtual screen holds
  bool shown_valid_ = false;
  bool too_small_ = false;
  bool message_shown_ = false;  // the too-small message is on the terminal
  int empty_reads_ = 0;
  bool mouse_ = false;
  bool own_sgr_mode_ = false;
  bool fullwidth_ = true;  // 1006 written by us, reports parsed by us
  std::deque<Raw> pending_;
  std::deque<InputEvent> events_;
  std::map<int, int> pairs_;
  int next_pair_ = 1;
};

}  // namespace halvero

#endif  // HALVERO_CONSOLE_NCURSES_TERMINAL_H_
