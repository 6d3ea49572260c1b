// The introductory tutorial: five pages, two of them over the live FINANCIAL
// DATA screen and deduction WORK screen drawn from the case in memory.
#ifndef HALVERO_HELP_TUTORIAL_H_
#define HALVERO_HELP_TUTORIAL_H_

#include "model/shared.h"

namespace halvero {

// Runs the five pages in turn and returns after the last; the case is only
// read. Page 1 goes on at any key; pages 2-5 at Esc, PgDn or the right
// button, and any other key makes the page's last line blink. Overwrites
// MenuText and the box settings and leaves ScreenStatus at 100.
void Tutorial(Shared& s);

}  // namespace halvero

#endif  // HALVERO_HELP_TUTORIAL_H_
