#include "workscreens/work_screen_frame.h"

#include <string>

namespace halvero {

void DrawCarryQuestion(Console& con, int fg, int bg, int top) {
  con.WriteAt(top, 20, fg, bg, Blanks(31));
  con.WriteAt(top + 1, 20, fg, bg, kCarryQuestion1);
  con.WriteAt(top + 2, 20, fg, bg, kCarryQuestion2);
  con.WriteAt(top + 3, 20, fg, bg, Blanks(31));
}

bool WaitYesNo(Shared& s, const std::function<void()>& redraw) {
  for (;;) {
    // Clicks mean nothing here, but they must leave the queue or the keys
    // behind them are never read.
    int left = 0, right = 0, x = 0, y = 0;
    s.console.MouseStatus(left, right, x, y);
    const std::string key = s.console.ReadKey();
    if (s.menu_choice == kMenuRedraw) {
      s.menu_choice = 0;
      redraw();
    }
    if (key == "Y" || key == "y") return true;
    if (key == "N" || key == "n") return false;
  }
}

}  // namespace halvero
