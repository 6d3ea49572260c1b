#include "widgets/waits.h"

namespace halvero {
namespace {

// One mouse status call; `in` keeps the pointer where the driver left it.
void LookAtMouse(Console& con, UserInput& in) {
  int left = 0, right = 0;
  con.MouseStatus(left, right, in.x, in.y);
  in.down = (left != 0 ? kLeftButton : 0) | (right != 0 ? kRightButton : 0);
}

}  // namespace

UserInput WaitForKeyOrPress(Console& con, int buttons,
                            const std::function<void()>& after_each_key_look) {
  UserInput in;
  for (;;) {
    LookAtMouse(con, in);
    if ((in.down & buttons) != 0) return in;
    in.key = con.ReadKey();
    if (after_each_key_look) after_each_key_look();
    if (!in.key.empty()) return in;
  }
}

UserInput WaitForRelease(Console& con, int buttons) {
  UserInput in;
  do {
    LookAtMouse(con, in);
  } while ((in.down & buttons) != 0);
  return in;
}

UserInput WaitForKeyOrClick(Console& con, int buttons) {
  UserInput in = WaitForKeyOrPress(con, buttons);
  if (in.key.empty()) {
    const UserInput up = WaitForRelease(con, in.down & buttons);
    in.down = up.down;
    in.x = up.x;
    in.y = up.y;
  }
  return in;
}

}  // namespace halvero
