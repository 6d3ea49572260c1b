// How the cells of the three DATA screens and of their itemizing WORK
// screens look, once: which amount each column holds, the picture it goes
// through wherever it is printed (drawn by the screen routine, reprinted or
// highlighted by MoveHighlight), the colours, and how a typed amount is
// kept. The screen routines and MoveHighlight all read these records, so a
// cell cannot be drawn one way and highlighted another.
#ifndef HALVERO_MODEL_CELL_LAYOUTS_H_
#define HALVERO_MODEL_CELL_LAYOUTS_H_

#include <array>
#include <span>
#include <string>
#include <string_view>

#include "console/colours.h"
#include "model/case_file.h"
#include "model/money.h"
#include "model/screen_geometry.h"

namespace halvero {

// The cursor cell of every grid.
inline constexpr ColourPair kHighlightColours{kBlue, kLightGrey};
// A DATA screen's total row: Total, Net Worth, Balance Remaining.
inline constexpr ColourPair kTotalRowColours{kWhite, kRed};

// How an amount column ties to its Period partner on the same line.
enum class PeriodLink {
  kNone,     // stands alone (assets/debits owners)
  kAnnual,   // storing it derives the partner Monthly
  kMonthly,  // storing it derives the partner Annual
};

// One amount column. Its cells start at the cursor column and are `width`
// characters wide; every picture printed into them ends with the column, so
// a narrower picture starts further right and a wider one further left.
struct AmountColumn {
  int width = 0;
  std::string_view drawn;        // a row's amount, by the screen routine
  std::string_view reprinted;    // by MoveHighlight, in the normal colours
  std::string_view highlighted;  // by MoveHighlight, as the cursor cell
  std::string_view total;        // the total row (SUM line) on a draw
  std::string_view live_total;   // the total row after a store
  int limit = 0;                 // characters allowed before the point
  PeriodLink link = PeriodLink::kNone;
  int partner = -1;  // index of the Period partner column
};

// Where `picture` starts in `column` when its cursor column is `cursor`.
constexpr int FieldColumn(int cursor, const AmountColumn& column,
                          std::string_view picture) {
  return cursor + column.width - static_cast<int>(picture.size());
}

// What MoveHighlight prints again beside a cell: the whole row where one
// stored amount changes others on it (its Period partner, or the other
// party's mirrored transfer).
struct RowReprint {
  bool when_left = false;     // with the cell the cursor left
  bool when_current = false;  // with the cell the cursor is on
};

// The amount of column `index` (0 for the first) of table row `row`, line
// `line` (a WORK line 1-20, or kDataLine), and a line's label.
using CellAccess = double& (*)(CaseFile&, int row, int index, int line);
using LabelAccess = std::string& (*)(CaseFile&, int row, int line);

inline constexpr int kMaxAmountColumns = 4;

struct DataScreenLayout {
  const GridGeometry& grid;
  int total_row;  // the computed row; the rows above it take entries
  int label_column;
  int label_width;  // a row's label cut or padded to it; 0: as it stands
  int total_label_width;
  int column_count;
  std::array<AmountColumn, kMaxAmountColumns> columns;  // C1, C2, ...
  RowReprint reprint;
  CellAccess cell;
  LabelAccess label;

  std::span<const AmountColumn> amounts() const {
    return {columns.data(), static_cast<std::size_t>(column_count)};
  }
};

struct HeaderText {
  int row = 0;
  int column = 0;
  std::string_view text;
};

// An itemizing WORK screen: twenty labelled lines behind one DATA row, the
// label in cursor column C1 and the amounts in C2, C3, ...
struct ItemizingLayout {
  const GridGeometry& data_grid;  // the DATA screen behind
  const GridGeometry& work_grid;
  int last_data_row;  // highest DATA row with a WORK screen
  int title_row;
  int title_width;
  int header_count;
  std::array<HeaderText, 2> headers;
  int label_column;
  int label_width;  // the label as MoveHighlight prints it
  int column_count;
  std::array<AmountColumn, kMaxAmountColumns> columns;  // C2, C3, ...
  RowReprint reprint;
  CellAccess cell;
  LabelAccess label;

  std::span<const HeaderText> header_texts() const {
    return {headers.data(), static_cast<std::size_t>(header_count)};
  }
  std::span<const AmountColumn> amounts() const {
    return {columns.data(), static_cast<std::size_t>(column_count)};
  }
};

// ---- the tables behind the grids ----

inline double& ChildrenAmount(CaseFile& c, int row, int index, int line) {
  return c.children_table(row, kAnnual + index, line);
}
inline std::string& ChildrenLabel(CaseFile& c, int row, int line) {
  return c.children_labels(row, line);
}
inline double& AssetsAmount(CaseFile& c, int row, int index, int line) {
  return c.assets_table(row, kCommon + index, line);
}
inline std::string& AssetsLabel(CaseFile& c, int row, int line) {
  return c.assets_labels(row, line);
}
// Index 0-3: HIS Annual, HIS Monthly, HERS Annual, HERS Monthly.
inline double& FinancialsAmount(CaseFile& c, int row, int index, int line) {
  return c.financials_table(row, kHis + index / 2, kAnnual + index % 2, line);
}
inline std::string& FinancialsLabel(CaseFile& c, int row, int line) {
  return c.financials_labels(row, line);
}

// ---- DATA screens ----

inline constexpr DataScreenLayout kChildrenDataLayout{
    .grid = kChildrenGrid,
    .total_row = kChildrenTotalRow,
    .label_column = 3,
    .label_width = 39,
    .total_label_width = 39,
    .column_count = 2,
    .columns = {{
        // A 13-character bar inside the 14-character field.
        {.width = 14,
         .drawn = kFmt14,
         .reprinted = kFmt14,
         .highlighted = kFmt13,
         .total = kFmt14,
         .live_total = kFmt14,
         .limit = 7,
         .link = PeriodLink::kAnnual,
         .partner = 1},
        {.width = 14,
         .drawn = kFmt14,
         .reprinted = kFmt14,
         .highlighted = kFmt13,
         .total = kFmt14,
         .live_total = kFmt14,
         .limit = 6,
         .link = PeriodLink::kMonthly,
         .partner = 0},
    }},
    .reprint = {.when_left = false, .when_current = true},
    .cell = ChildrenAmount,
    .label = ChildrenLabel,
};

constexpr AmountColumn OwnerDataColumn() {
  return {.width = 16,
          .drawn = kFmt16,
          .reprinted = kFmt16,
          .highlighted = kFmt16,
          .total = kFmt16,
          .live_total = kFmt16,
          .limit = 8};
}

inline constexpr DataScreenLayout kAssetsDataLayout{
    .grid = kAssetsGrid,
    .total_row = kNetWorthRow,
    .label_column = 3,
    .label_width = 0,
    .total_label_width = 28,
    .column_count = 3,
    .columns = {OwnerDataColumn(), OwnerDataColumn(), OwnerDataColumn()},
    // An owner's amount changes no other cell of its row.
    .reprint = {.when_left = false, .when_current = false},
    .cell = AssetsAmount,
    .label = AssetsLabel,
};

// HIS and HERS, Annual and Monthly, DATA and WORK lines: one picture.
constexpr AmountColumn PartyColumn(PeriodLink link, int partner) {
  return {.width = 14,
          .drawn = kFmt14,
          .reprinted = kFmt14,
          .highlighted = kFmt14,
          .total = kFmt14,
          .live_total = kFmt14,
          .limit = link == PeriodLink::kAnnual ? 8 : 7,
          .link = link,
          .partner = partner};
}

inline constexpr DataScreenLayout kFinancialsDataLayout{
    .grid = kFinancialsGrid,
    .total_row = kBalanceRow,
    .label_column = 2,
    .label_width = 0,
    .total_label_width = 28,
    .column_count = 4,
    .columns = {PartyColumn(PeriodLink::kAnnual, 1),
                PartyColumn(PeriodLink::kMonthly, 0),
                PartyColumn(PeriodLink::kAnnual, 3),
                PartyColumn(PeriodLink::kMonthly, 2)},
    .reprint = {.when_left = true, .when_current = true},
    .cell = FinancialsAmount,
    .label = FinancialsLabel,
};

// ---- itemizing WORK screens ----

inline constexpr ItemizingLayout kChildrenWorkLayout{
    .data_grid = kChildrenGrid,
    .work_grid = kChildrenWorkGrid,
    .last_data_row = kChildrenTotalRow - 1,
    .title_row = 2,
    .title_width = 32,
    .header_count = 1,
    .headers = {{{2, 33, "               Annual          Monthly         "}}},
    .label_column = 3,
    .label_width = 28,
    .column_count = 2,
    .columns = {{
        {.width = 12,
         .drawn = kFmt12,
         .reprinted = kFmt12,
         .highlighted = kFmt12,
         .total = kFmt13,
         .live_total = kFmt13,
         .limit = 6,
         .link = PeriodLink::kAnnual,
         .partner = 1},
        {.width = 10,
         .drawn = kFmt10,
         .reprinted = kFmt12,
         .highlighted = kFmt12,
         .total = kFmt12,
         .live_total = kFmt12,
         .limit = 5,
         .link = PeriodLink::kMonthly,
         .partner = 0},
    }},
    .reprint = {.when_left = true, .when_current = true},
    .cell = ChildrenAmount,
    .label = ChildrenLabel,
};

constexpr AmountColumn OwnerWorkColumn() {
  return {.width = 14,
          .drawn = kFmt13,
          .reprinted = kFmt14,
          .highlighted = kFmt14,
          .total = kFmt14,
          .live_total = kFmt16,
          .limit = 8};
}

inline constexpr ItemizingLayout kAssetsWorkLayout{
    .data_grid = kAssetsGrid,
    .work_grid = kAssetsWorkGrid,
    .last_data_row = kNetWorthRow - 1,
    .title_row = 2,
    .title_width = 32,
    .header_count = 1,
    .headers = {{{2, 33, "   Common              His             Hers     "}}},
    .label_column = 2,
    .label_width = 28,
    .column_count = 3,
    .columns = {OwnerWorkColumn(), OwnerWorkColumn(), OwnerWorkColumn()},
    .reprint = {.when_left = false, .when_current = false},
    .cell = AssetsAmount,
    .label = AssetsLabel,
};

inline constexpr ItemizingLayout kFinancialsWorkLayout{
    .data_grid = kFinancialsGrid,
    .work_grid = kFinancialsWorkGrid,
    .last_data_row = kBalanceRow - 1,
    .title_row = 1,
    .title_width = 30,
    .header_count = 2,
    .headers = {{{1, 30, "   ----- HIS ---------        ------ HERS -------  "},
                 {2, 1,
                  "                               Annual       Monthly        "
                  "Annual       Monthly "}}},
    .label_column = 2,
    .label_width = 23,
    .column_count = 4,
    .columns = {PartyColumn(PeriodLink::kAnnual, 1),
                PartyColumn(PeriodLink::kMonthly, 0),
                PartyColumn(PeriodLink::kAnnual, 3),
                PartyColumn(PeriodLink::kMonthly, 2)},
    .reprint = {.when_left = true, .when_current = true},
    .cell = FinancialsAmount,
    .label = FinancialsLabel,
};

// ---- look-ups and the rule of a typed amount ----

// The layout of DATA screen `screen` (kScreen slot), or null.
const DataScreenLayout* DataLayoutFor(int screen);
// The layout of itemizing WORK screen `work_code`, or null for the deduction
// and tax-table WORK screens.
const ItemizingLayout* ItemizingLayoutFor(int work_code);

// Stores `typed` into column `index` (described by `column`) of `row`,
// `line` and derives its Period partner; more than the column's limit of
// characters before the point zeroes both.
void StoreTypedAmount(CaseFile& c, CellAccess cell, const AmountColumn& column,
                      int row, int index, int line, const ParsedAmount& typed);

}  // namespace halvero

#endif  // HALVERO_MODEL_CELL_LAYOUTS_H_
