// The popup menu box shared by the opening message box (kind 1), the main
// menu (2), the print menu (3) and the help menu (4).
#ifndef HALVERO_WIDGETS_POPUP_MENU_H_
#define HALVERO_WIDGETS_POPUP_MENU_H_

#include <span>
#include <string_view>

#include "console/colours.h"
#include "model/shared.h"

namespace halvero {

constexpr int kPopupMessage = 1;
constexpr int kPopupMainMenu = 2;
constexpr int kPopupPrintMenu = 3;
constexpr int kPopupHelpMenu = 4;

// A menu as the screen that owns it writes it. Its box closes below the last
// line, so a line added is one entry in `lines`; each item's hot key is the
// first letter of its text.
struct MenuSpec {
  std::span<const std::string_view> lines;
  int top, left, right;  // the frame's rows and columns
  ColourPair frame, item, highlight;
  int first_item;  // the first line that can be chosen; those above are titles
  ColourPair letter;              // a hot letter on an ordinary item
  ColourPair highlighted_letter;  // on the highlighted item
  int pointer_x;                  // the mouse pointer's column, in pixels
  // Items whose letter first moves the highlight: they open a second menu
  // over this one.
  std::span<const int> moving_items = {};
  // On the frame's top line, centred; "" none.
  std::string_view title = {};
  ColourPair title_colours = {};
  // Lines below the box from row 22, column 7, while the menu waits.
  std::span<const std::string_view> footer = {};
};

// An item's hot key: the first letter of its text in upper case ('\0' for a
// blank line). A digit is also chosen by the key above it.
char MenuHotLetter(std::string_view text);

// Puts the menu into MenuText, MenuBoxGeometry and MenuBoxColours.
void SetMenu(Shared& s, const MenuSpec& menu);

// SetMenu, then draws the box; kinds 2-4 return the chosen line in
// MenuChoice (0 when left without a choice).
void PopupMenu(Shared& s, int kind, const MenuSpec& menu);

}  // namespace halvero

#endif  // HALVERO_WIDGETS_POPUP_MENU_H_
