// What every menu owes its user, checked by each menu's owner on its own
// menu: one item for each hot letter, and a box inside the screen.
#ifndef HALVERO_WIDGETS_MENU_TEST_SUPPORT_H_
#define HALVERO_WIDGETS_MENU_TEST_SUPPORT_H_

#include <gtest/gtest.h>

#include <map>
#include <string>

#include "widgets/popup_menu.h"

namespace halvero {

// `last_row`: the last screen row the box's frame may take.
inline void ExpectAUsableMenu(const MenuSpec& menu, int last_row) {
  std::map<char, int> items;
  const int count = static_cast<int>(menu.lines.size());
  for (int item = menu.first_item; item <= count; ++item) {
    const char letter =
        MenuHotLetter(menu.lines[static_cast<std::size_t>(item - 1)]);
    EXPECT_NE(letter, '\0') << "item " << item << " has no hot letter";
    const auto [at, first] = items.emplace(letter, item);
    EXPECT_TRUE(first) << "items " << at->second << " and " << item
                       << " share the hot letter " << letter;
  }
  for (const int item : menu.moving_items) {
    EXPECT_GE(item, menu.first_item);
    EXPECT_LE(item, count);
  }
  EXPECT_LE(menu.top + count + 1, last_row);
  // Titles may run over the frame's sides, as the print menu's do; items
  // stand inside it.
  for (int item = menu.first_item; item <= count; ++item) {
    const std::string_view line =
        menu.lines[static_cast<std::size_t>(item - 1)];
    EXPECT_LE(static_cast<int>(line.size()), menu.right - menu.left - 4)
        << std::string(line);
  }
}

}  // namespace halvero

#endif  // HALVERO_WIDGETS_MENU_TEST_SUPPORT_H_
