// The one wait of the menus, the help pages and the grid screens: a key, or
// a click of a mouse button, acted on only once the button is up again so
// that a held button cannot choose twice. Keys are read all the while a
// button is held, so a held button, or one whose release the terminal never
// sent, never keeps F9 or any other key waiting.
#ifndef HALVERO_WIDGETS_WAITS_H_
#define HALVERO_WIDGETS_WAITS_H_

#include <functional>
#include <string>

#include "console/console.h"

namespace halvero {

// Mouse buttons as the mouse driver's status reports them, one bit each.
constexpr int kNoButton = 0;
constexpr int kLeftButton = 1;
constexpr int kRightButton = 2;
constexpr int kBothButtons = kLeftButton | kRightButton;

// What ended a wait: the key read; or, when `key` is empty, the counted
// buttons down when the click began (`down`), the pointer's pixel position
// then (x, y) and where the last counted button came up (up_x, up_y).
struct UserInput {
  std::string key;
  int down = kNoButton;
  int x = 0;
  int y = 0;
  int up_x = 0;
  int up_y = 0;
};

// Looks at the mouse, then at the keyboard, until a key comes or one of
// `buttons` has gone down and every one of them is up again. A key typed
// while the button is held ends the wait with that key and the click counts
// for nothing. Every look at the mouse takes one report off the queue, so
// clicks of other buttons leave it and are ignored. `after_each_key_look`
// runs after every look at the keyboard, found key or not (a hot key may
// have asked for a redraw).
UserInput WaitForKeyOrClick(
    Console& con, int buttons,
    const std::function<void()>& after_each_key_look = nullptr);

}  // namespace halvero

#endif  // HALVERO_WIDGETS_WAITS_H_
