// Where every grid screen's cells are, once: the cursor rows and columns the
// engine moves over, the rows it passes over, the pointer's box, the click
// windows, and which table line and DATA row a screen row stands for. The
// engine, the highlight and each screen routine all read these records.
//
// Rows and columns are screen positions (1-based, 80 x 25); the pointer box
// and click offsets are mouse pixels (8 x 8 to a cell).
#ifndef HALVERO_MODEL_SCREEN_GEOMETRY_H_
#define HALVERO_MODEL_SCREEN_GEOMETRY_H_

#include <array>
#include <initializer_list>

#include "model/case_file.h"
#include "model/shared.h"
#include "model/tax_table_rows.h"

namespace halvero {

// Where the mouse pointer is confined, in pixels.
struct PointerBox {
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

struct GridGeometry {
  int screen = 0;  // the kScreen slot's value while the grid runs
  int work_code = kWorkNone;
  int initial_row = 0;
  int initial_column = 0;
  int first_row = 0;
  int last_row = 0;
  // Four (from, to) row pairs; rows strictly between them are passed over.
  std::array<int, 8> skip{};
  // C1..C8, left to right, the last one repeated.
  std::array<int, 8> columns{};
  PointerBox pointer;
  // A click at pixel x picks C(k) while (x - click_x_offset) / 8 is at most
  // C(k) + click_windows[k]; past the last window, the next column.
  int click_x_offset = 0;
  std::array<int, 7> click_windows{};
  int click_window_count = 0;
  // The table line (DATA row, WORK line, deduction line, tax-table row) of
  // a screen row, 0 for a row that holds none; and back.
  int (*line_at)(int screen_row) = nullptr;
  int (*row_of_line)(int line) = nullptr;
};

// C1..C8 from the given columns, the last one repeated.
constexpr std::array<int, 8> CursorColumns(std::initializer_list<int> given) {
  std::array<int, 8> out{};
  int i = 0;
  for (int c : given) out[i++] = c;
  for (; i < 8; ++i) out[i] = out[i - 1];
  return out;
}

// Skip pairs from the given rows; the rest are `rest`, passing over nothing.
constexpr std::array<int, 8> SkipRows(std::initializer_list<int> given,
                                      int rest) {
  std::array<int, 8> out{};
  for (int& r : out) r = rest;
  int i = 0;
  for (int r : given) out[i++] = r;
  return out;
}

template <int N>
constexpr std::array<int, 7> Windows(const int (&given)[N]) {
  std::array<int, 7> out{};
  for (int i = 0; i < N; ++i) out[i] = given[i];
  return out;
}

// ---- DATA screens: table row r on screen row first + r - 1 ----

inline constexpr int kChildrenFirstRow = 4;    // expense row 1
inline constexpr int kAssetsFirstRow = 11;     // assets row 1
inline constexpr int kFinancialsFirstRow = 4;  // financials row 1

inline constexpr GridGeometry kChildrenGrid{
    .screen = kScreenChildren,
    .initial_row = kChildrenFirstRow,
    .initial_column = 42,
    .first_row = kChildrenFirstRow,
    .last_row = kChildrenFirstRow + kChildrenTotalRow - 2,
    .skip = SkipRows({}, kChildrenFirstRow),
    .columns = CursorColumns({42, 57}),  // Annual, Monthly
    .pointer = {336, 24, 560, 80},
    .click_x_offset = 10,
    .click_windows = Windows({10}),
    .click_window_count = 1,
    .line_at = [](int row) { return row - kChildrenFirstRow + 1; },
    .row_of_line = [](int r) { return r + kChildrenFirstRow - 1; },
};

inline constexpr GridGeometry kAssetsGrid{
    .screen = kScreenAssets,
    .initial_row = kAssetsFirstRow,
    .initial_column = 27,
    .first_row = kAssetsFirstRow,
    .last_row = kAssetsFirstRow + kNetWorthRow - 2,
    .skip = SkipRows({}, kAssetsFirstRow),
    .columns = CursorColumns({27, 46, 63}),  // Common, His, Hers
    .pointer = {232, 80, 632, 160},
    .click_x_offset = 32,
    .click_windows = Windows({10, 10}),
    .click_window_count = 2,
    .line_at = [](int row) { return row - kAssetsFirstRow + 1; },
    .row_of_line = [](int r) { return r + kAssetsFirstRow - 1; },
};

inline constexpr GridGeometry kFinancialsGrid{
    .screen = kScreenFinancials,
    .initial_row = kFinancialsFirstRow,
    .initial_column = 24,
    .first_row = kFinancialsFirstRow,
    .last_row = kFinancialsFirstRow + kBalanceRow - 2,
    .skip = SkipRows({}, kFinancialsFirstRow),
    // HIS Annual, HIS Monthly, HERS Annual, HERS Monthly
    .columns = CursorColumns({24, 38, 52, 66}),
    .pointer = {208, 24, 632, 176},
    .click_x_offset = 16,
    .click_windows = Windows({10, 10, 10}),
    .click_window_count = 3,
    .line_at = [](int row) { return row - kFinancialsFirstRow + 1; },
    .row_of_line = [](int r) { return r + kFinancialsFirstRow - 1; },
};

// ---- itemizing WORK screens: line n on screen row n + 2, column C1 the
// line's label; the DATA row behind them is the DATA grid's line_at ----

inline constexpr int kWorkFirstLineRow = 3;

constexpr int WorkLineAt(int row) { return row - kWorkFirstLineRow + 1; }
constexpr int WorkRowOfLine(int line) { return line + kWorkFirstLineRow - 1; }

inline constexpr GridGeometry kChildrenWorkGrid{
    .screen = kScreenChildren,
    .work_code = kWorkChildren,
    .initial_row = kWorkFirstLineRow,
    .initial_column = 1,
    .first_row = kWorkFirstLineRow,
    .last_row = WorkRowOfLine(kWorkLines),
    .skip = SkipRows({}, kWorkFirstLineRow),
    .columns = CursorColumns({1, 42, 61}),  // label, Annual, Monthly
    .pointer = {16, 16, 560, 168},
    .click_windows = Windows({40, 10}),
    .click_window_count = 2,
    .line_at = WorkLineAt,
    .row_of_line = WorkRowOfLine,
};

inline constexpr GridGeometry kAssetsWorkGrid{
    .screen = kScreenAssets,
    .work_code = kWorkAssets,
    .initial_row = kWorkFirstLineRow,
    .initial_column = 1,
    .first_row = kWorkFirstLineRow,
    .last_row = WorkRowOfLine(kWorkLines),
    .skip = SkipRows({}, kWorkFirstLineRow),
    .columns = CursorColumns({1, 28, 45, 62}),  // label, Common, His, Hers
    .pointer = {16, 16, 632, 168},
    .click_windows = Windows({28, 12, 12}),
    .click_window_count = 3,
    .line_at = WorkLineAt,
    .row_of_line = WorkRowOfLine,
};

inline constexpr GridGeometry kFinancialsWorkGrid{
    .screen = kScreenFinancials,
    .work_code = kWorkFinancials,
    .initial_row = kWorkFirstLineRow,
    .initial_column = 1,
    .first_row = kWorkFirstLineRow,
    .last_row = WorkRowOfLine(kWorkLines),
    .skip = SkipRows({}, kWorkFirstLineRow),
    // label, HIS Annual, HIS Monthly, HERS Annual, HERS Monthly
    .columns = CursorColumns({1, 24, 38, 52, 66}),
    .pointer = {16, 16, 632, 168},
    .click_x_offset = 32,
    .click_windows = Windows({25, 8, 8, 8}),
    .click_window_count = 4,
    .line_at = WorkLineAt,
    .row_of_line = WorkRowOfLine,
};

// ---- deduction WORK screen: lines 1-4 (tax year, filing status, children,
// other dependants) on rows 2-5; the dependants count on row 6 and the
// heading on row 7 are passed over; lines 5-19 on rows 8-22 ----

inline constexpr int kDeductionHisColumn = 45;
inline constexpr int kDeductionHersColumn = 63;

constexpr int DeductionLineAt(int row) {
  if (row >= 2 && row <= 5) return row - 1;
  if (row >= 8 && row <= 22) return row - 3;
  return 0;
}
constexpr int DeductionRowOfLine(int line) {
  return line <= 4 ? line + 1 : line + 3;
}

inline constexpr GridGeometry kDeductionGrid{
    .screen = kScreenFinancials,
    .work_code = kWorkDeduction,
    .initial_row = 2,
    .initial_column = kDeductionHisColumn,
    .first_row = 2,
    .last_row = 22,
    .skip = SkipRows({5, 8}, 22),
    .columns = CursorColumns({kDeductionHisColumn, kDeductionHersColumn}),
    .pointer = {336, 8, 584, 168},
    .click_windows = Windows({10, 10}),
    .click_window_count = 2,
    .line_at = DeductionLineAt,
    .row_of_line = DeductionRowOfLine,
};

// ---- tax tables WORK screen: FEDERAL rows 1-5 on screen rows 7-11, STATE
// 6-10 on 13-17, LOCAL 11-15 on 19-23; rows 12 and 18 are headings. Table
// column v (1-6) is cursor column C(v) ----

constexpr int TaxTableLineAt(int row) {
  if (row < 7 || row > 23 || row == 12 || row == 18) return 0;
  const int p = row - 6;
  return p <= 5 ? p : p <= 11 ? p - 1 : p - 2;
}
constexpr int TaxTableRowOfLine(int t) { return t + 6 + JurisdictionOfRow(t); }

inline constexpr GridGeometry kTaxTablesGrid{
    .screen = kScreenFinancials,
    .work_code = kWorkTaxTables,
    .initial_row = 7,
    .initial_column = 20,
    .first_row = 7,
    .last_row = 23,
    .skip = SkipRows({11, 13, 17, 19}, 23),
    // Rate and Up to of the lowest and middle tiers, highest rate, standard
    // deduction.
    .columns = CursorColumns({20, 26, 40, 46, 60, 66}),
    .pointer = {144, 48, 608, 176},
    .click_windows = Windows({5, 10, 5, 10, 5}),
    .click_window_count = 5,
    .line_at = TaxTableLineAt,
    .row_of_line = TaxTableRowOfLine,
};

// ---- file box of RETRIEVE and SAVE ----

inline constexpr int kBoxPathRow = 8;
inline constexpr int kBoxPathColumn = 10;      // the path field's cell
inline constexpr int kBoxPathTextColumn = 15;  // where the path is written
inline constexpr int kBoxPathWidth = 43;       // columns 15-57
inline constexpr int kBoxCodewordRow = 10;
inline constexpr int kBoxCodewordColumn = 20;
inline constexpr int kBoxCodewordWidth = 10;
inline constexpr int kBoxFirstFileRow = 13;
inline constexpr int kBoxLastFileRow = 22;
inline constexpr int kBoxFirstFileColumn = 10;
inline constexpr int kBoxLastFileColumn = 50;  // five columns of ten rows
inline constexpr int kBoxFileColumnStep = 10;
inline constexpr int kBoxDirColumn = 62;
inline constexpr int kBoxFirstDirRow = 8;
inline constexpr int kBoxLastDirRow = 22;
inline constexpr int kBoxBottomRow = 23;  // only the two ends
inline constexpr int kBoxNameWidth = 8;

inline constexpr GridGeometry kFileBoxGrid{
    .screen = kScreenRetrieveBox,
    .initial_row = kBoxPathRow,
    .initial_column = kBoxPathColumn,
    .first_row = kBoxPathRow,
    .last_row = kBoxBottomRow,
    .skip = SkipRows(
        {kBoxPathRow, kBoxCodewordRow, kBoxCodewordRow, kBoxFirstFileRow},
        kBoxPathRow),
    .columns = CursorColumns({10, 20, 30, 40, 50, kBoxDirColumn}),
    .pointer = {72, 56, 554, 176},
    .click_windows = Windows({8, 8, 8, 8, 8}),
    .click_window_count = 5,
};

// The DirListing slot of the file cell at `row`, `column` (rows 13-22,
// columns 10, 20, ... 50), or 0 for any other cell.
constexpr int FileSlotAt(int row, int column) {
  if (row < kBoxFirstFileRow || row > kBoxLastFileRow ||
      column < kBoxFirstFileColumn || column > kBoxLastFileColumn ||
      column % kBoxFileColumnStep != 0) {
    return 0;
  }
  return kDirFirstFile + (row - kBoxFirstFileRow) +
         (column - kBoxFirstFileColumn);
}

// The file cell of file slot kDirFirstFile .. kDirFirstFile + 49.
constexpr GridCell FileCellOf(int slot) {
  const int k = slot - kDirFirstFile;
  return {kBoxFirstFileRow + k % 10,
          kBoxFirstFileColumn + kBoxFileColumnStep * (k / 10)};
}

// The DirListing slot of the sub-directory cell on `row` (rows 8-22).
constexpr int DirSlotAt(int row) {
  return kDirFirstSubdir + row - kBoxFirstDirRow;
}

// ---- look-ups ----

bool IsFileBox(int screen);

// The grid of a DATA screen or the file box (work_code kWorkNone), or of a
// WORK screen.
GridGeometry GridFor(int screen, int work_code);

// The cell a left click at pixel x, y selects.
GridCell ClickedCell(const GridGeometry& grid, int x, int y);

// A file-box cursor on the path or codeword row stands on that row's field
// unless it is in the sub-directory column.
GridCell FileBoxFieldCell(GridCell cell);

// Puts the grid into the ScreenState slots the screen routines read: the
// screen, initial cell, first and last rows, skip pairs and C1..C8.
void PutGridInState(const GridGeometry& grid, ScreenState& state);

// Which of the grid's columns `column` is (0 for C1), or -1.
int ColumnIndexAt(const GridGeometry& grid, int column);

}  // namespace halvero

#endif  // HALVERO_MODEL_SCREEN_GEOMETRY_H_
