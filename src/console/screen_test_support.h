// Colours of the cell screen as text, so that a test compares them like a
// text row: one cell is two letters, its foreground and its background, each
// a digit of base 32 (0-9, a-f for the sixteen colours, g-v for the blinking
// foregrounds). "71" is light grey on blue, "f4" white on red.
#ifndef HALVERO_CONSOLE_SCREEN_TEST_SUPPORT_H_
#define HALVERO_CONSOLE_SCREEN_TEST_SUPPORT_H_

#include <string>

#include "console/cell_screen.h"

namespace halvero {

inline char ColourDigit(int colour) {
  return "0123456789abcdefghijklmnopqrstuv"[colour & 31];
}

// `length` cells painted `fg` on `bg`.
inline std::string Painted(int fg, int bg, int length = 1) {
  std::string out;
  for (int i = 0; i < length; ++i) {
    out += ColourDigit(fg);
    out += ColourDigit(bg);
  }
  return out;
}

// The colours of `length` cells of `row` from `column`.
inline std::string ColourCells(const CellScreen& screen, int row, int column,
                               int length = 1) {
  std::string out;
  for (int c = column; c < column + length; ++c) {
    const Cell& cell = screen.at(row, c);
    out += ColourDigit(cell.fg);
    out += ColourDigit(cell.bg);
  }
  return out;
}

// A cell and the colours it should have, for tables of spot checks.
struct CellColour {
  int row;
  int column;
  int fg;
  int bg;
};

}  // namespace halvero

#endif  // HALVERO_CONSOLE_SCREEN_TEST_SUPPORT_H_
