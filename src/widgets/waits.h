// The waits of the menus, the help pages and the grid screens: a key, or a
// mouse button going down; a click is acted on only once the button is up
// again, so a held button cannot choose twice.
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

// What ended a wait: the key read (empty when a button did), the buttons
// down and the pointer's pixel position at the last mouse status.
struct UserInput {
  std::string key;
  int down = kNoButton;
  int x = 0;
  int y = 0;
};

// Looks at the mouse, then at the keyboard, until a key comes or one of
// `buttons` is down. Every look at the mouse takes one report off the queue,
// so clicks of other buttons leave it and are ignored. `after_each_key_look`
// runs after every look at the keyboard, found key or not (a hot key may
// have asked for a redraw).
UserInput WaitForKeyOrPress(
    Console& con, int buttons,
    const std::function<void()>& after_each_key_look = nullptr);

// Polls until none of `buttons` is down; returns the mouse status then.
UserInput WaitForRelease(Console& con, int buttons);

// A key, or a click of one of `buttons`, returned after its release.
UserInput WaitForKeyOrClick(Console& con, int buttons);

}  // namespace halvero

#endif  // HALVERO_WIDGETS_WAITS_H_
