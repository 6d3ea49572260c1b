#include "console/cell_screen.h"

#include <stdexcept>
#include <utility>

#include "console/cp437.h"

namespace halvero {

Cell& CellScreen::at(int row, int column) {
  return const_cast<Cell&>(std::as_const(*this).at(row, column));
}

const Cell& CellScreen::at(int row, int column) const {
  if (row < 1 || row > kRows || column < 1 || column > width_) {
    throw std::out_of_range("screen cell " + std::to_string(row) + "," +
                            std::to_string(column));
  }
  return cells_[static_cast<std::size_t>(row - 1)]
               [static_cast<std::size_t>(column - 1)];
}

std::string CellScreen::RowBytes(int row) const {
  std::string text;
  for (int c = 1; c <= width_; ++c)
    text.push_back(static_cast<char>(at(row, c).ch));
  return text;
}

std::string CellScreen::RowText(int row) const {
  return Cp437ToUtf8(RowBytes(row));
}

}  // namespace halvero
