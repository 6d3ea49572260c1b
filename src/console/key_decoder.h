// Turns what the terminal hands over (curses key codes, typed characters and
// the escape sequences curses did not recognise) into keys in the DOS form
// the screens read: one character, or a zero and a scan code. Pure functions
// fed codes and bytes, so they are tested without a terminal.
#ifndef HALVERO_CONSOLE_KEY_DECODER_H_
#define HALVERO_CONSOLE_KEY_DECODER_H_

#include <optional>
#include <string>
#include <string_view>

#include "console/terminal.h"

namespace halvero {

// A curses function-key code (KEY_F(1), KEY_UP, KEY_BACKSPACE, ...) as a DOS
// key; nullopt for codes the program has no use for.
std::optional<std::string> KeyFromCursesCode(int code);

// A key curses knows only by its terminfo name, such as "kUP5" (Ctrl+Up) or
// "kDC3" (Alt+Del): the modified cursor and editing keys count as the plain
// key. nullopt for other names.
std::optional<std::string> KeyFromCursesName(std::string_view name);

// A typed character (a wide character from the terminal) as a DOS key:
// Enter (CR or LF) is 13, Backspace (^H or DEL) is 8, other characters of
// code page 437 are their code; nullopt for characters the screen cannot hold.
std::optional<std::string> KeyFromChar(wchar_t ch);

// The result of matching the bytes read after an Esc.
struct SequenceMatch {
  enum class Kind {
    kNone,    // no known sequence starts like this: a lone Esc and more keys
    kPrefix,  // could still become a known sequence: read on
    kKey,     // a whole key sequence (the mouse wheel reads as Up or Down)
    kMouse,   // a whole xterm mouse report in the SGR (1006) form
    kIgnored  // a whole sequence the program has no use for (motion)
  };
  Kind kind = Kind::kNone;
  std::string key;  // kKey
  // kMouse: which button, pressed or released, and the terminal cell
  // (0-based column and row).
  bool right_button = false;
  bool pressed = false;
  int column = 0;
  int row = 0;
};

// Matches `bytes`, which start with Esc, against the escape sequences of the
// terminals the program runs in (xterm, screen, tmux, the Linux console),
// with xterm's modifier forms ("\x1b[1;5A") read as the plain key.
SequenceMatch MatchEscapeSequence(std::string_view bytes);

// The pixel of a terminal cell (0-based) on the mouse driver's 640 x 200 grid:
// 8 x 8 pixels to a cell. The 40-column opening screen fills the same 80
// terminal columns, so its pixels are counted the same way.
struct Pixel {
  int x = 0;
  int y = 0;
};
Pixel PixelFromCell(int column, int row);

// A button change on terminal cell (column, row) as an input event. A press
// outside the 80 x 25 screen is dropped (nothing of the program is there); a
// release is kept, at the nearest cell, so a held button is never stuck.
std::optional<InputEvent> MouseEventFromCell(bool right, bool pressed,
                                             int column, int row);

}  // namespace halvero

#endif  // HALVERO_CONSOLE_KEY_DECODER_H_
