#include "widgets/waits.h"

namespace halvero {
namespace {

// One mouse status call: the buttons down; `x` and `y` keep the pointer
// where the driver left it.
int LookAtMouse(Console& con, int& x, int& y) {
  int left = 0, right = 0;
  con.MouseStatus(left, right, x, y);
  return (left != 0 ? kLeftButton : 0) | (right != 0 ? kRightButton : 0);
}

}  // namespace

UserInput WaitForKeyOrClick(Console& con, int buttons,
                            const std::function<void()>& after_each_key_look) {
  UserInput in;
  int x = 0, y = 0;
  for (;;) {
    const int counted = LookAtMouse(con, x, y) & buttons;
    if (in.down == kNoButton && counted != kNoButton) {
      in.down = counted;
      in.x = x;
      in.y = y;
    } else if (in.down != kNoButton && counted == kNoButton) {
      in.up_x = x;
      in.up_y = y;
      return in;
    }
    // Keys are looked at held button or not: F9 and the hot keys run here.
    std::string key = con.ReadKey();
    if (after_each_key_look) after_each_key_look();
    if (!key.empty()) {
      UserInput typed;
      typed.key = std::move(key);
      typed.x = x;
      typed.y = y;
      return typed;
    }
  }
}

}  // namespace halvero
