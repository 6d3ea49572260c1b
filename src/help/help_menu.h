// The help reached with F1 on every grid screen and with HELP SCREEN in the
// main menu: the KEYS & BUTTONS panel, the help menu beside it and the page
// chosen there. The page routine is shared with the tutorial.
#ifndef HALVERO_HELP_HELP_MENU_H_
#define HALVERO_HELP_HELP_MENU_H_

#include "help/help_pages.h"
#include "model/shared.h"
#include "widgets/popup_menu.h"

namespace halvero {

// Draws the panel, runs the help menu and shows the chosen page until a key
// or the right button. Overwrites MenuText and the box settings; returns with
// the pointer shown and colours 7 on 1. The caller redraws what was under it.
void HelpMenu(Shared& s);

// The help menu, its lines numbered as the pages HelpPageFor takes.
const MenuSpec& HelpMenuSpec();

// Draws one page from MenuText lines 1 to n: top row MenuBoxGeometry(1),
// width MenuBoxGeometry(2) (centred), title colours MenuBoxColours(1, 2),
// body colours (3, 4), n = MenuBoxColours(7); lines before
// MenuBoxColours(8) and line n are in title colours. Shadows right and below.
void HelpPage(Shared& s);

// Fills MenuText and the box settings with `page` and draws it on a white
// screen, as the help menu shows its pages.
void DrawHelpPage(Shared& s, const HelpPageText& page);

}  // namespace halvero

#endif  // HALVERO_HELP_HELP_MENU_H_
