#include "model/screen_geometry.h"

namespace halvero {
namespace {

constexpr int kCellPixels = 8;

// Whole cells from a pixel position, rounding down as INT does.
int CellOf(int pixels) {
  return pixels >= 0 ? pixels / kCellPixels
                     : -((-pixels + kCellPixels - 1) / kCellPixels);
}

// The column chosen by a click in cell column c.
int WindowColumn(const GridGeometry& grid, int c) {
  int k = 0;
  for (; k < grid.click_window_count; ++k) {
    if (c <= grid.columns[k] + grid.click_windows[k]) return grid.columns[k];
  }
  return grid.columns[k];
}

// A click on a passed-over row lands on the nearer cursor row (the upper one
// when both are as near).
int ClickedRow(const GridGeometry& grid, int row) {
  for (int p = 0; p < 8; p += 2) {
    const int from = grid.skip[p];
    const int to = grid.skip[p + 1];
    if (row > from && row < to) return row - from <= to - row ? from : to;
  }
  return row;
}

// The file box counts its rows from the pixel row without the + 1, and the
// rows between its fields belong to the field below or above.
GridCell FileBoxClickedCell(const GridGeometry& grid, int x, int y) {
  const std::array<int, 8>& c = grid.columns;
  GridCell cell;
  cell.column = WindowColumn(grid, CellOf(x));
  int row = CellOf(y);
  if (row < kBoxPathRow - 1) row = kBoxPathRow - 1;
  if (cell.column == kBoxDirColumn) {
    if (row < kBoxBottomRow) ++row;
  } else if (row >= kBoxCodewordRow - 1 && row <= kBoxCodewordRow + 1) {
    row = kBoxCodewordRow;
  } else if (row > kBoxCodewordRow + 1) {
    ++row;
  }
  cell.row = row;
  if (row == kBoxPathRow - 1) cell = {kBoxPathRow, c[0]};
  return FileBoxFieldCell(cell);
}

}  // namespace

bool IsFileBox(int screen) {
  return screen == kScreenRetrieveBox || screen == kScreenSaveBox;
}

GridGeometry GridFor(int screen, int work_code) {
  switch (work_code) {
    case kWorkChildren:
      return kChildrenWorkGrid;
    case kWorkAssets:
      return kAssetsWorkGrid;
    case kWorkFinancials:
      return kFinancialsWorkGrid;
    case kWorkDeduction:
      return kDeductionGrid;
    case kWorkTaxTables:
      return kTaxTablesGrid;
    default:
      break;
  }
  switch (screen) {
    case kScreenChildren:
      return kChildrenGrid;
    case kScreenAssets:
      return kAssetsGrid;
    case kScreenFinancials:
      return kFinancialsGrid;
    default: {
      // The file box of RETRIEVE and SAVE keeps the screen it was asked for.
      GridGeometry box = kFileBoxGrid;
      box.screen = screen;
      return box;
    }
  }
}

GridCell ClickedCell(const GridGeometry& grid, int x, int y) {
  if (grid.work_code == kWorkNone && IsFileBox(grid.screen)) {
    return FileBoxClickedCell(grid, x, y);
  }
  return {ClickedRow(grid, CellOf(y) + 1),
          WindowColumn(grid, CellOf(x - grid.click_x_offset))};
}

GridCell FileBoxFieldCell(GridCell cell) {
  if (cell.column == kBoxDirColumn) return cell;
  if (cell.row == kBoxPathRow) cell.column = kBoxPathColumn;
  if (cell.row == kBoxCodewordRow) cell.column = kBoxCodewordColumn;
  // The last row has only the two ends: the file column and the
  // sub-directory column.
  if (cell.row == kBoxBottomRow) {
    cell.column = cell.column > 30 ? kBoxDirColumn : kBoxFirstFileColumn;
  }
  return cell;
}

void PutGridInState(const GridGeometry& grid, ScreenState& state) {
  state(kScreen) = grid.screen;
  state(kInitialRow) = grid.initial_row;
  state(kInitialColumn) = grid.initial_column;
  state(kFirstRow) = grid.first_row;
  state(kLastRow) = grid.last_row;
  for (int i = 0; i < 8; ++i) {
    state(kSkipPairs + i) = grid.skip[i];
    state(kCursorColumns + i) = grid.columns[i];
  }
}

int ColumnIndexAt(const GridGeometry& grid, int column) {
  for (int i = 0; i < 8; ++i) {
    if (grid.columns[i] == column) return i;
  }
  return -1;
}

}  // namespace halvero
