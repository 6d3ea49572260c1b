// The popup menu box shared by the opening message box (kind 1), the main
// menu (2), the print menu (3) and the help menu (4).
#ifndef HALVERO_WIDGETS_POPUP_MENU_H_
#define HALVERO_WIDGETS_POPUP_MENU_H_

#include "model/shared.h"

namespace halvero {

constexpr int kPopupMessage = 1;
constexpr int kPopupMainMenu = 2;
constexpr int kPopupPrintMenu = 3;
constexpr int kPopupHelpMenu = 4;

// Draws the box from MenuText, MenuBoxGeometry and MenuBoxColours; kinds 2-4
// return the chosen line in MenuChoice (0 when left without a choice).
void PopupMenu(Shared& s, int kind);

}  // namespace halvero

#endif  // HALVERO_WIDGETS_POPUP_MENU_H_
