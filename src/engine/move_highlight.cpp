#include "engine/move_highlight.h"

#include <string>
#include <string_view>

#include "console/colours.h"
#include "console/screen_kit.h"
#include "model/money.h"
#include "model/screen_geometry.h"
#include "workscreens/tax_estimate.h"

namespace halvero {
namespace {

constexpr int kChildrenLabelWidth = 28;
constexpr int kAssetsLabelWidth = 28;
constexpr int kFinancialsLabelWidth = 23;

constexpr ColourPair kNormal = kNormalColours;
constexpr ColourPair kHigh{kBlue, kLightGrey};

// Which of the grid's cursor columns `column` is (0 for C1), or -1.
int ColumnIndex(const ScreenState& st, int column, int count) {
  for (int i = 0; i < count; ++i) {
    if (st(kCursorColumns + i) == column) return i;
  }
  return -1;
}

void Put(Shared& s, int row, int column, ColourPair c, std::string_view text) {
  s.console.WriteAt(row, column, c.fg, c.bg, text);
}

void PutAmount(Shared& s, int row, int column, ColourPair c,
               std::string_view format, double amount) {
  Put(s, row, column, c, FormatUsing(format, amount));
}

// ---- DATA screens ----

void ChildrenCell(Shared& s, int row, int column, bool current) {
  const ScreenState& st = s.screen_state;
  const int r = kChildrenGrid.line_at(row);
  const int index = ColumnIndex(st, column, 2);
  if (r < 1 || r >= kChildrenTotalRow || index < 0) return;
  const ChildrenTable& t = s.case_file.children_table;
  const double amount = t(r, index + 1, kDataLine);
  if (!current) {
    PutAmount(s, row, column, kNormal, kFmt14, amount);
    return;
  }
  PutAmount(s, row, st(kCursorColumns), kNormal, kFmt14,
            t(r, kAnnual, kDataLine));
  PutAmount(s, row, st(kCursorColumns + 1), kNormal, kFmt14,
            t(r, kMonthly, kDataLine));
  // A 13-character bar inside the 14-character field.
  PutAmount(s, row, column + 1, kHigh, kFmt13, amount);
}

void AssetsCell(Shared& s, int row, int column, bool current) {
  const int r = kAssetsGrid.line_at(row);
  const int index = ColumnIndex(s.screen_state, column, 3);
  if (r < 1 || r >= kNetWorthRow || index < 0) return;
  PutAmount(s, row, column, current ? kHigh : kNormal, kFmt16,
            s.case_file.assets_table(r, index + 1, kDataLine));
}

// The four amounts of a financials row (DATA line 21 or a WORK line) at the
// four columns from `first_slot` on.
void FinancialsRow(Shared& s, int row, int table_row, int line,
                   int first_slot) {
  const FinancialsTable& t = s.case_file.financials_table;
  for (int k = 0; k < 4; ++k) {
    PutAmount(s, row, s.screen_state(first_slot + k), kNormal, kFmt14,
              t(table_row, k / 2 + 1, k % 2 + 1, line));
  }
}

void FinancialsCell(Shared& s, int row, int column, bool current) {
  const int r = kFinancialsGrid.line_at(row);
  const int index = ColumnIndex(s.screen_state, column, 4);
  if (r < 1 || r >= kBalanceRow || index < 0) return;
  // Alimony and Child Support mirror into the other party: the whole row.
  FinancialsRow(s, row, r, kDataLine, kCursorColumns);
  if (current) {
    PutAmount(s, row, column, kHigh, kFmt14,
              s.case_file.financials_table(r, index / 2 + 1, index % 2 + 1,
                                           kDataLine));
  }
}

void DataCell(Shared& s, int row, int column, bool current) {
  const ScreenState& st = s.screen_state;
  // Right after a WORK screen the previous column may still be the WORK
  // label column.
  if (!current && column == 1) column = st(kCursorColumns);
  switch (st(kScreen)) {
    case kScreenChildren:
      ChildrenCell(s, row, column, current);
      break;
    case kScreenAssets:
      AssetsCell(s, row, column, current);
      break;
    case kScreenFinancials:
      FinancialsCell(s, row, column, current);
      break;
    default:
      break;
  }
}

// ---- itemizing WORK screens ----

void ChildrenWorkCell(Shared& s, int r, int row, int column, bool current) {
  const ScreenState& st = s.screen_state;
  const int line = WorkLineAt(row);
  const int index = ColumnIndex(st, column, 3);
  if (r < 1 || r >= kChildrenTotalRow || line < 1 || line > kWorkLines ||
      index < 0)
    return;
  if (index == 0) {
    Put(s, row, 3, current ? kHigh : kNormal,
        Fit(s.case_file.children_labels(r, line), kChildrenLabelWidth));
    return;
  }
  const ChildrenTable& t = s.case_file.children_table;
  const int annual_column = st(kCursorColumns + 1);
  const int monthly_column = st(kCursorColumns + 2) - 2;
  PutAmount(s, row, annual_column, kNormal, kFmt12, t(r, kAnnual, line));
  PutAmount(s, row, monthly_column, kNormal, kFmt12, t(r, kMonthly, line));
  if (current) {
    PutAmount(s, row, index == 1 ? annual_column : monthly_column, kHigh,
              kFmt12, t(r, index, line));
  }
}

void AssetsWorkCell(Shared& s, int r, int row, int column, bool current) {
  const int line = WorkLineAt(row);
  const int index = ColumnIndex(s.screen_state, column, 4);
  if (r < 1 || r >= kNetWorthRow || line < 1 || line > kWorkLines || index < 0)
    return;
  const ColourPair c = current ? kHigh : kNormal;
  if (index == 0) {
    Put(s, row, 2, c,
        Fit(s.case_file.assets_labels(r, line), kAssetsLabelWidth));
    return;
  }
  PutAmount(s, row, column, c, kFmt14,
            s.case_file.assets_table(r, index, line));
}

void FinancialsWorkCell(Shared& s, int r, int row, int column, bool current) {
  const int line = WorkLineAt(row);
  const int index = ColumnIndex(s.screen_state, column, 5);
  if (r < 1 || r >= kBalanceRow || line < 1 || line > kWorkLines || index < 0)
    return;
  if (index == 0) {
    Put(s, row, 2, current ? kHigh : kNormal,
        Fit(s.case_file.financials_labels(r, line), kFinancialsLabelWidth));
    return;
  }
  FinancialsRow(s, row, r, line, kCursorColumns + 1);
  if (current) {
    const int k = index - 1;
    PutAmount(s, row, column, kHigh, kFmt14,
              s.case_file.financials_table(r, k / 2 + 1, k % 2 + 1, line));
  }
}

// ---- deduction and tax-table WORK screens ----

void DeductionCell(Shared& s, int row, int column, bool current) {
  const ScreenState& st = s.screen_state;
  const int index = ColumnIndex(st, column, 2);
  const int line = DeductionLineAt(row);
  if (index < 0 || line == 0) return;
  const DeductionsTable& t = s.case_file.deductions_table;
  const int party = index + 1;
  if (line == kTaxYearLine) {
    // The tax year is one number for both parties, shown in the HIS column.
    PutAmount(s, row, st(kCursorColumns) + 5,
              current ? kHigh : ColourPair{kLightCyan, kBlack}, kFmt4,
              t(kTaxYearLine, kHis));
  } else if (line <= kOtherDependantsLine) {
    PutAmount(s, row, column + 5, current ? kHigh : kNormal, kFmt4,
              t(line, party));
  } else {
    PutAmount(s, row, column + 1, current ? kHigh : kNormal, kFmt10,
              t(line, party));
  }
  // The computed dependants count between them is never printed here.
}

void TaxTableCell(Shared& s, int row, int column, bool current) {
  const ScreenState& st = s.screen_state;
  const int index = ColumnIndex(st, column, 6);
  const int table_row = TaxTableLineAt(row);
  if (index < 0 || table_row == 0) return;
  const TaxRateTable& t = s.case_file.tax_rate_table;
  const ColourPair c = current ? kHigh : kNormal;
  if (IsPerDependantRow(table_row)) {
    // The deduction per dependant is one amount, whatever the column.
    PutAmount(s, row, st(kCursorColumns + 1) + 1, c, kFmt10, t(table_row, 2));
    return;
  }
  const int v = index + 1;
  if (v % 2 == 1) {
    PutAmount(s, row, column, c, kFmt6, t(table_row, v));
  } else {
    PutAmount(s, row, column + 1, c, kFmt10, t(table_row, v));
  }
}

void WorkCell(Shared& s, int row, int column, bool current) {
  const ScreenState& st = s.screen_state;
  const int data_row = st(kSavedDataRow);
  switch (st(kWorkCode)) {
    case kWorkChildren:
      ChildrenWorkCell(s, kChildrenGrid.line_at(data_row), row, column,
                       current);
      break;
    case kWorkAssets:
      AssetsWorkCell(s, kAssetsGrid.line_at(data_row), row, column, current);
      break;
    case kWorkFinancials:
      FinancialsWorkCell(s, kFinancialsGrid.line_at(data_row), row, column,
                         current);
      break;
    case kWorkDeduction:
      DeductionCell(s, row, column, current);
      break;
    case kWorkTaxTables:
      TaxTableCell(s, row, column, current);
      break;
    default:
      break;
  }
}

// ---- file box ----

void FileBoxCell(Shared& s, int row, int column, bool current) {
  const ScreenState& st = s.screen_state;
  const int index = ColumnIndex(st, column, 6);
  if (index < 0) return;
  const ColourPair c = current ? kHigh : ColourPair{kWhite, kBlack};
  const DirListing& dir = s.dir_listing;
  const int file_slot = FileSlotAt(row, column);
  if (column == kBoxDirColumn) {
    if (row >= kBoxFirstDirRow && row <= kBoxLastDirRow) {
      Put(s, row, column, c, Fit(dir(DirSlotAt(row)), kBoxNameWidth));
    }
    return;
  }
  if (row == kBoxPathRow) {
    Put(s, row, kBoxPathTextColumn, c, FitTail(dir(kDirPath), kBoxPathWidth));
  } else if (file_slot != 0) {
    Put(s, row, column, c, Fit(dir(file_slot), kBoxNameWidth));
  } else if (row == kBoxCodewordRow && st(kJustChosen) != 0) {
    // A blank white field: the codeword's characters never reach the
    // screen, where a copy of the terminal's text would reveal them.
    Put(s, row, kBoxCodewordColumn, ColourPair{kLightGrey, kLightGrey},
        Blanks(kBoxCodewordWidth));
  }
}

void DrawCell(Shared& s, int row, int column, bool current) {
  const ScreenState& st = s.screen_state;
  if (IsFileBox(st(kScreen))) {
    FileBoxCell(s, row, column, current);
  } else if (st(kWorkCode) == kWorkNone) {
    DataCell(s, row, column, current);
  } else {
    WorkCell(s, row, column, current);
  }
}

}  // namespace

void MoveHighlight(Shared& s) {
  const ScreenState& st = s.screen_state;
  s.console.MouseHide();
  DrawCell(s, st(kPrevRow), st(kPrevColumn), false);
  DrawCell(s, st(kNewRow), st(kNewColumn), true);
  s.console.SetColours(kNormalColours);
  s.console.MouseShow();
}

}  // namespace halvero
