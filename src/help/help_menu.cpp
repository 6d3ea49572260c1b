#include "help/help_menu.h"

namespace halvero {

// Not built yet: returns to the caller at once.
void HelpMenu(Shared&) {}

}  // namespace halvero
