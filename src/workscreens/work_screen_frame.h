// Pieces every WORK screen draws the same way: the hot-key bar on row 25,
// blank bars, the carry-back question and the wait for its answer.
#ifndef HALVERO_WORKSCREENS_WORK_SCREEN_FRAME_H_
#define HALVERO_WORKSCREENS_WORK_SCREEN_FRAME_H_

#include <functional>
#include <string>
#include <string_view>

#include "console/console.h"
#include "model/shared.h"

namespace halvero {

inline constexpr std::string_view kHelpKey = "[F1] HELP SCREEN";
inline constexpr std::string_view kSaveExitKey = "[F3] SAVE & EXIT ";
inline constexpr std::string_view kExitKey = "[F9] IMMEDIATE EXIT";
inline constexpr std::string_view kExitWorkKey = "[F7] EXIT WORK SHEETS";
inline constexpr std::string_view kCarryQuestion1 =
    " Do you wish to carry results  ";
inline constexpr std::string_view kCarryQuestion2 =
    " back to DATA screen? (Yes/No) ";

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

// 80 spaces in the given colours from column 1 of `row`.
void BlankRow(Console& con, int row, int fg, int bg);

// Row 25: blanked in black on black, then F1, F3 and F9 in black on white and
// the screen's own key at column 39 in its colours.
void DrawHotKeyBar(Console& con, std::string_view middle_key, int fg, int bg);

// The carry-back question in rows 14-17 from column 20.
void DrawCarryQuestion(Console& con, int fg, int bg);

// `text` cut or padded with blanks to `width` characters.
std::string Fit(std::string_view text, int width);

// Waits for Y or N (either case) and says whether it was Y; every other key is
// passed over. Hot keys keep working: after the F1 help (MenuChoice 999) the
// screen under the question is put back by `redraw`.
bool WaitYesNo(Shared& s, const std::function<void()>& redraw);

}  // namespace halvero

#endif  // HALVERO_WORKSCREENS_WORK_SCREEN_FRAME_H_
