// The printer error screen: a three-line message at the lower right of the
// screen while a report cannot go on, and the user's answer.
#ifndef HALVERO_WIDGETS_ERROR_SCREEN_H_
#define HALVERO_WIDGETS_ERROR_SCREEN_H_

#include "console/console.h"

namespace halvero {

// Shows the message for printer failure `failure` (a time-out, a fault or no
// paper ask to check the printer; any other cannot be fixed from here) and
// waits for a key. True: try the failed step again. False: the user pressed Esc
// and gives the report up; the message is taken off the screen.
bool ErrorScreen(Console& con, int failure);

}  // namespace halvero

#endif  // HALVERO_WIDGETS_ERROR_SCREEN_H_
