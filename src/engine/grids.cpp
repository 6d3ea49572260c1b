#include "engine/grids.h"

#include "model/shared.h"

namespace halvero {
namespace {

constexpr int kCellPixels = 8;

// Whole cells from a pixel position, rounding down as INT does.
int CellOf(int pixels) {
  return pixels >= 0 ? pixels / kCellPixels
                     : -((-pixels + kCellPixels - 1) / kCellPixels);
}

std::array<int, 8> Columns(std::initializer_list<int> given) {
  std::array<int, 8> out{};
  int i = 0;
  for (int c : given) out[i++] = c;
  for (; i < 8; ++i) out[i] = out[i - 1];
  return out;
}

std::array<int, 8> Skips(std::initializer_list<int> given, int rest) {
  std::array<int, 8> out{};
  out.fill(rest);
  int i = 0;
  for (int r : given) out[i++] = r;
  return out;
}

// The column chosen by a click: c up to C(k) + windows[k] selects C(k); past
// the last window the next column is chosen.
int WindowColumn(const std::array<int, 8>& cols,
                 std::initializer_list<int> windows, int c) {
  int k = 0;
  for (int w : windows) {
    if (c <= cols[k] + w) return cols[k];
    ++k;
  }
  return cols[k];
}

}  // namespace

bool IsFileBox(int screen) {
  return screen == kScreenRetrieveBox || screen == kScreenSaveBox;
}

Grid GridFor(int screen, int work_code) {
  Grid g;
  auto fill = [&g](int scr, int ir, int ic, int fr, int lr,
                   std::array<int, 8> skip, std::array<int, 8> cols, int l,
                   int t, int r, int b) {
    g.screen = scr;
    g.initial_row = ir;
    g.initial_column = ic;
    g.first_row = fr;
    g.last_row = lr;
    g.skip = skip;
    g.columns = cols;
    g.left = l;
    g.top = t;
    g.right = r;
    g.bottom = b;
  };
  switch (work_code) {
    case kWorkChildren:
      fill(kScreenChildren, 3, 1, 3, 22, Skips({}, 3), Columns({1, 42, 61}), 16,
           16, 560, 168);
      return g;
    case kWorkAssets:
      fill(kScreenAssets, 3, 1, 3, 22, Skips({}, 3), Columns({1, 28, 45, 62}),
           16, 16, 632, 168);
      return g;
    case kWorkFinancials:
      fill(kScreenFinancials, 3, 1, 3, 22, Skips({}, 3),
           Columns({1, 24, 38, 52, 66}), 16, 16, 632, 168);
      return g;
    case kWorkDeduction:
      fill(kScreenFinancials, 2, 45, 2, 22, Skips({5, 8}, 22),
           Columns({45, 63}), 336, 8, 584, 168);
      return g;
    case kWorkTaxTables:
      fill(kScreenFinancials, 7, 20, 7, 23, Skips({11, 13, 17, 19}, 23),
           Columns({20, 26, 40, 46, 60, 66}), 144, 48, 608, 176);
      return g;
    default:
      break;
  }
  switch (screen) {
    case kScreenChildren:
      fill(screen, 4, 42, 4, 11, Skips({}, 4), Columns({42, 57}), 336, 24, 560,
           80);
      break;
    case kScreenAssets:
      fill(screen, 11, 27, 11, 21, Skips({}, 11), Columns({27, 46, 63}), 232,
           80, 632, 160);
      break;
    case kScreenFinancials:
      fill(screen, 4, 24, 4, 23, Skips({}, 4), Columns({24, 38, 52, 66}), 208,
           24, 632, 176);
      break;
    default:  // the file box of RETRIEVE and SAVE
      fill(screen, 8, 10, 8, 23, Skips({8, 10, 10, 13}, 8),
           Columns({10, 20, 30, 40, 50, 62}), 72, 56, 554, 176);
      break;
  }
  return g;
}

GridCell ClickedCell(const Grid& grid, int work_code, int x, int y) {
  const std::array<int, 8>& c = grid.columns;
  GridCell cell;
  cell.row = CellOf(y) + 1;
  switch (work_code) {
    case kWorkChildren:
      cell.column = WindowColumn(c, {40, 10}, CellOf(x));
      return cell;
    case kWorkAssets:
      cell.column = WindowColumn(c, {28, 12, 12}, CellOf(x));
      return cell;
    case kWorkFinancials:
      cell.column = WindowColumn(c, {25, 8, 8, 8}, CellOf(x - 32));
      return cell;
    case kWorkDeduction:
      cell.column = WindowColumn(c, {10, 10}, CellOf(x));
      // The dependants rows between the filing status and the deductions
      // are no cells: a click there lands on the nearer cursor row.
      if (cell.row == 6) cell.row = 5;
      if (cell.row == 7) cell.row = 8;
      return cell;
    case kWorkTaxTables:
      cell.column = WindowColumn(c, {5, 10, 5, 10, 5}, CellOf(x));
      // The FEDERAL/STATE/LOCAL heading rows are no cells.
      if (cell.row == 12) cell.row = 11;
      if (cell.row == 18) cell.row = 17;
      return cell;
    default:
      break;
  }
  switch (grid.screen) {
    case kScreenChildren:
      cell.column = WindowColumn(c, {10}, CellOf(x - 10));
      return cell;
    case kScreenAssets:
      cell.column = WindowColumn(c, {10, 10}, CellOf(x - 32));
      return cell;
    case kScreenFinancials:
      cell.column = WindowColumn(c, {10, 10, 10}, CellOf(x - 16));
      return cell;
    default:
      break;
  }
  // The file box counts its rows from the pixel row without the + 1.
  cell.column = WindowColumn(c, {8, 8, 8, 8, 8}, CellOf(x));
  int row = CellOf(y);
  if (row < 7) row = 7;
  if (cell.column == c[5]) {
    if (row < 23) ++row;
  } else if (row >= 9 && row <= 11) {
    row = 10;
  } else if (row > 11) {
    ++row;
  }
  cell.row = row;
  if (row == 7) cell = {8, c[0]};
  return FileBoxFieldCell(cell);
}

GridCell FileBoxFieldCell(GridCell cell) {
  constexpr int kSubdirColumn = 62;
  if (cell.column == kSubdirColumn) return cell;
  if (cell.row == 8) cell.column = 10;   // search-path field
  if (cell.row == 10) cell.column = 20;  // codeword field
  // The last row has only the two ends: the file column and the
  // sub-directory column.
  if (cell.row == 23) cell.column = cell.column > 30 ? kSubdirColumn : 10;
  return cell;
}

}  // namespace halvero
