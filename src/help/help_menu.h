// The help menu and its help screens.
#ifndef HALVERO_HELP_HELP_MENU_H_
#define HALVERO_HELP_HELP_MENU_H_

#include "model/shared.h"

namespace halvero {

void HelpMenu(Shared& s);

}  // namespace halvero

#endif  // HALVERO_HELP_HELP_MENU_H_
