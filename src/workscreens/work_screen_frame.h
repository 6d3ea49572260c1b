// Pieces every WORK screen draws the same way: the carry-back question and
// the wait for its answer (the key bar and blank rows are in the screen kit).
#ifndef HALVERO_WORKSCREENS_WORK_SCREEN_FRAME_H_
#define HALVERO_WORKSCREENS_WORK_SCREEN_FRAME_H_

#include <functional>
#include <string>
#include <string_view>

#include "console/console.h"
#include "console/screen_kit.h"
#include "model/shared.h"

namespace halvero {

inline constexpr std::string_view kExitWorkKey = "[F7] EXIT WORK SHEETS";
inline constexpr std::string_view kCarryQuestion1 =
    " Do you wish to carry results  ";
inline constexpr std::string_view kCarryQuestion2 =
    " back to DATA screen? (Yes/No) ";

// The carry-back question in rows `top` to `top` + 3 from column 20.
void DrawCarryQuestion(Console& con, int fg, int bg, int top = 14);

// Waits for Y or N (either case) and says whether it was Y; every other key is
// passed over. Hot keys keep working: after the F1 help (MenuChoice
// kMenuRedraw) the screen under the question is put back by `redraw`.
bool WaitYesNo(Shared& s, const std::function<void()>& redraw);

}  // namespace halvero

#endif  // HALVERO_WORKSCREENS_WORK_SCREEN_FRAME_H_
