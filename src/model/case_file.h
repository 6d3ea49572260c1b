// The case in memory: every amount, WORK line, label, deduction and tax table
// of one separating couple, and the rules that keep its totals and signs.
#ifndef HALVERO_MODEL_CASE_FILE_H_
#define HALVERO_MODEL_CASE_FILE_H_

#include <string>
#include <string_view>

#include "model/table.h"

namespace halvero {

// Index meanings shared by every screen, report and the case file.
constexpr int kHis = 1;  // Party
constexpr int kHers = 2;
constexpr int kAnnual = 1;  // Period
constexpr int kMonthly = 2;
constexpr int kCommon = 1;  // Owner
constexpr int kHisOwner = 2;
constexpr int kHersOwner = 3;
constexpr int kDataLine = 21;  // line 21 is the DATA-screen amount / row label
constexpr int kWorkLines = 20;

constexpr int kChildrenRows = 9;     // 1-8 items, 9 total
constexpr int kAssetsRows = 12;      // 1-7 assets, 8-11 debits, 12 Net Worth
constexpr int kFinancialsRows = 21;  // 1-20 items, 21 Balance Remaining
constexpr int kChildrenTotalRow = 9;
constexpr int kNetWorthRow = 12;
constexpr int kBalanceRow = 21;
constexpr int kFirstDebitRow = 8;
constexpr int kAlimonyRow = 2;
constexpr int kChildSupportRow = 3;
constexpr int kFederalTaxRow = 4;
constexpr int kStateTaxRow = 5;
constexpr int kFicaRow = 6;
constexpr int kFirstExpenseRow = 4;

using ChildrenTable = Table<double, 9, 2, 21>;  // row, Period, line
using AssetsTable = Table<double, 12, 3, 21>;   // row, Owner, line
using FinancialsTable =
    Table<double, 21, 2, 2, 21>;                   // row, Party, Period, line
using ChildrenLabels = Table<std::string, 9, 21>;  // row, line
using AssetsLabels = Table<std::string, 12, 21>;
using FinancialsLabels = Table<std::string, 21, 21>;
using DeductionsTable = Table<double, 20, 2>;  // line, Party
using TaxRateTable = Table<double, 15, 6>;     // row, column
using WorkLineCounts = Table<float, 20>;       // row 0-20

// The HERS tax-year cell holds 999 while a retrieved case is recomputed.
constexpr int kRetrievalMarkerLine = 1;
constexpr double kRetrievalMarker = 999;
// Unused cell of the tax tables: 1 once the defaults or a file were loaded.
constexpr int kTablesLoadedRow = 5;
constexpr int kTablesLoadedColumn = 6;

struct CaseFile {
  ChildrenTable children_table;
  AssetsTable assets_table;
  FinancialsTable financials_table;
  ChildrenLabels children_labels;
  AssetsLabels assets_labels;
  FinancialsLabels financials_labels;
  DeductionsTable deductions_table;
  TaxRateTable tax_rate_table;
  WorkLineCounts children_work_lines;
  WorkLineCounts assets_work_lines;
  WorkLineCounts financials_work_lines;

  bool operator==(const CaseFile&) const = default;

  double& RetrievalMarker() {
    return deductions_table(kRetrievalMarkerLine, kHers);
  }
  bool Retrieving() const {
    return deductions_table(kRetrievalMarkerLine, kHers) == kRetrievalMarker;
  }
  double& TablesLoadedFlag() {
    return tax_rate_table(kTablesLoadedRow, kTablesLoadedColumn);
  }
};

// The fixed DATA row labels, exactly as the screens show them (index 0 unused).
extern const char* const kChildrenRowLabels[kChildrenRows + 1];
extern const char* const kAssetsRowLabels[kAssetsRows + 1];
extern const char* const kFinancialsRowLabels[kFinancialsRows + 1];

// Puts the DATA row labels into line 21 of the three label tables.
void PutRowLabels(CaseFile& c);

// Totals and signs of line 21, run by each DATA screen routine on every call.
void RecomputeChildren(CaseFile& c);
void RecomputeAssets(CaseFile& c);
void RecomputeFinancials(CaseFile& c);

// What one party receives the other pays: after a store into Alimony or
// Child Support of `party`, both periods of the other party are its negation.
void MirrorTransfer(CaseFile& c, int row, int party);

// What F7 carries back to a DATA cell: the sum of its WORK lines 1-20 in
// line order, `cell(line)` giving each.
template <typename Cell>
double SumOfWorkLines(Cell cell) {
  double total = 0;
  for (int line = 1; line <= kWorkLines; ++line) total += cell(line);
  return total;
}

// The highest WORK line in use of one DATA row (0 for none): the last line
// with an amount, counting empty lines before it.
int ChildrenLinesInUse(const CaseFile& c, int row);
int AssetsLinesInUse(const CaseFile& c, int row);
int FinancialsLinesInUse(const CaseFile& c, int row);

// The highest WORK line in use per DATA row; run before printing and saving.
void ComputeWorkLineCounts(CaseFile& c);

// The WORK lines a row's count stands for: a whole number 0-20, whatever the
// count table holds (a file from elsewhere may hold anything, even NaN).
int WorkLineCount(float count);

// The demonstration cases (EXAMPLE, SAMPLE) are never saved over: `name` is
// a case's name without its extension, in any letter case.
bool IsProtectedCaseName(std::string_view name);

}  // namespace halvero

#endif  // HALVERO_MODEL_CASE_FILE_H_
