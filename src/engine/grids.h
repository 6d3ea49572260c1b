// The cursor grids of every screen the engine runs, and where a left click
// lands on each of them.
#ifndef HALVERO_ENGINE_GRIDS_H_
#define HALVERO_ENGINE_GRIDS_H_

#include <array>

namespace halvero {

struct Grid {
  int screen = 0;  // the screen slot's value while the grid runs
  int initial_row = 0;
  int initial_column = 0;
  int first_row = 0;
  int last_row = 0;
  // Four (from, to) row pairs; rows strictly between them are passed over.
  std::array<int, 8> skip{};
  // C1..C8, left to right, the last one repeated.
  std::array<int, 8> columns{};
  // Where the mouse pointer is confined, in pixels.
  int left = 0;
  int top = 0;
  int right = 0;
  int bottom = 0;
};

struct GridCell {
  int row = 0;
  int column = 0;
  bool operator==(const GridCell&) const = default;
};

bool IsFileBox(int screen);

// The grid of a DATA screen or the file box (work_code 0), or of a WORK
// screen (work_code 100-500).
Grid GridFor(int screen, int work_code);

// The cell a left click at pixel x, y selects.
GridCell ClickedCell(const Grid& grid, int work_code, int x, int y);

// A file-box cursor on the path or codeword row stands on that row's field
// unless it is in the sub-directory column.
GridCell FileBoxFieldCell(GridCell cell);

}  // namespace halvero

#endif  // HALVERO_ENGINE_GRIDS_H_
