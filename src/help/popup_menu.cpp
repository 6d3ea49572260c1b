#include "help/popup_menu.h"

namespace halvero {

// Not built yet.
void PopupMenu(Shared& s, int) { s.menu_choice = 0; }

}  // namespace halvero
