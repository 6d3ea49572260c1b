// The in-memory text screen: 25 rows of 80 (or 40) cells, each a code-page-437
// code and a PC colour pair. Every screen draws here; a Terminal shows it.
#ifndef HALVERO_CONSOLE_CELL_SCREEN_H_
#define HALVERO_CONSOLE_CELL_SCREEN_H_

#include <array>
#include <cstdint>
#include <string>

namespace halvero {

struct Cell {
  std::uint8_t ch = ' ';
  std::uint8_t fg = 7;  // 0-15, 16-31 blinking
  std::uint8_t bg = 0;  // 0-15
  bool operator==(const Cell&) const = default;
};

class CellScreen {
 public:
  static constexpr int kRows = 25;
  static constexpr int kMaxColumns = 80;

  int width() const { return width_; }
  void set_width(int width) { width_ = width == 40 ? 40 : 80; }

  // 1-based row and column; out-of-range positions throw.
  Cell& at(int row, int column);
  const Cell& at(int row, int column) const;

  // The characters of a row (its width) as UTF-8, for tests and diagnostics.
  std::string RowText(int row) const;
  // The row's raw screen text (one byte per cell).
  std::string RowBytes(int row) const;

  bool operator==(const CellScreen&) const = default;

 private:
  int width_ = 80;
  std::array<std::array<Cell, kMaxColumns>, kRows> cells_{};
};

}  // namespace halvero

#endif  // HALVERO_CONSOLE_CELL_SCREEN_H_
