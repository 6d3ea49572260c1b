// What every screen draws the same way: the pointer hidden while a routine
// writes, blank and fitted fields, and the hot-key bar on row 25.
#ifndef HALVERO_CONSOLE_SCREEN_KIT_H_
#define HALVERO_CONSOLE_SCREEN_KIT_H_

#include <string>
#include <string_view>

#include "console/colours.h"
#include "console/console.h"

namespace halvero {

// Hides the mouse pointer while a routine writes and shows it again however
// the routine is left (a hot key may end it by an exception).
class PointerHidden {
 public:
  explicit PointerHidden(Console& console) : console_(console) {
    console_.MouseHide();
  }
  ~PointerHidden() { console_.MouseShow(); }
  PointerHidden(const PointerHidden&) = delete;
  PointerHidden& operator=(const PointerHidden&) = delete;

 private:
  Console& console_;
};

inline constexpr int kScreenColumns = 80;
inline constexpr int kKeyBarRow = 25;

// `n` blanks (none for n <= 0).
std::string Blanks(int n);

// `text` cut or padded with blanks to `width` characters.
std::string Fit(std::string_view text, int width);

// `text` padded with blanks to `width` characters, or, when longer, its end
// with a leading "..." in exactly `width` characters: a long path keeps its
// last directories and file name in view.
std::string FitTail(std::string_view text, int width);

// A whole row of blanks in the given colours.
void BlankRow(Console& con, int row, int fg, int bg);

inline constexpr std::string_view kHelpKey = "[F1] HELP SCREEN";
inline constexpr std::string_view kSaveExitKey = "[F3] SAVE & EXIT ";
inline constexpr std::string_view kExitKey = "[F9] IMMEDIATE EXIT";
inline constexpr int kScreenKeyColumn = 39;

// Row 25: blanked in `blank_fg` on black, then F1, F3 and F9 in black on
// light grey and the screen's own key at column 39 in `key_colours`.
void DrawKeyBar(Console& con, std::string_view screen_key,
                ColourPair key_colours, int blank_fg = kBlack);

}  // namespace halvero

#endif  // HALVERO_CONSOLE_SCREEN_KIT_H_
