#include "workscreens/work_screen_frame.h"

#include <string>

namespace halvero {

void BlankRow(Console& con, int row, int fg, int bg) {
  con.WriteAt(row, 1, fg, bg, std::string(80, ' '));
}

void DrawHotKeyBar(Console& con, std::string_view middle_key, int fg, int bg) {
  BlankRow(con, 25, 0, 0);
  con.WriteAt(25, 2, 0, 7, kHelpKey);
  con.WriteAt(25, 19, 0, 7, kSaveExitKey);
  con.WriteAt(25, 61, 0, 7, kExitKey);
  con.WriteAt(25, 39, fg, bg, middle_key);
}

void DrawCarryQuestion(Console& con, int fg, int bg) {
  con.WriteAt(14, 20, fg, bg, std::string(31, ' '));
  con.WriteAt(15, 20, fg, bg, kCarryQuestion1);
  con.WriteAt(16, 20, fg, bg, kCarryQuestion2);
  con.WriteAt(17, 20, fg, bg, std::string(31, ' '));
}

std::string Fit(std::string_view text, int width) {
  std::string out(text.substr(0, static_cast<std::size_t>(width)));
  out.resize(static_cast<std::size_t>(width), ' ');
  return out;
}

bool WaitYesNo(Shared& s, const std::function<void()>& redraw) {
  for (;;) {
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
