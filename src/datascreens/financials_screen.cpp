#include "datascreens/financials_screen.h"

#include <algorithm>
#include <cmath>
#include <string>
#include <string_view>

#include "console/colours.h"
#include "console/cp437.h"
#include "model/money.h"
#include "model/screen_geometry.h"

namespace halvero {
namespace {

constexpr int kBalanceScreenRow = kFinancialsGrid.row_of_line(kBalanceRow);
constexpr int kLabelColumn = 2;
constexpr int kAnnualDigits = 8;  // characters before the point
constexpr int kMonthlyDigits = 7;

constexpr int kGraphRow = 1;
constexpr int kBreakColumn = 55;  // HIS grows left of it, HERS right
constexpr int kMaxCells = 25;

constexpr std::string_view kPartyHeading =
    "                               ------ HIS ---------        ------- HERS "
    "------- ";
constexpr std::string_view kColumnHeading =
    "    FINANCIAL DATA             Annual       Monthly        Annual       "
    "Monthly ";
constexpr int kBalanceWidth = 28;

void StoreEntry(Shared& s) {
  const int row = kFinancialsGrid.line_at(s.screen_state(kCursorRow));
  if (row < 1 || row >= kBalanceRow) return;  // not an income/expense row
  const int column = s.screen_state(kDataColumn);
  int cell = -1;  // 0-3: HIS Annual, HIS Monthly, HERS Annual, HERS Monthly
  for (int i = 0; i < 4; ++i) {
    if (column == s.screen_state(kCursorColumns + i)) {
      cell = i;
      break;
    }
  }
  if (cell < 0) return;
  const int party = cell < 2 ? kHis : kHers;
  const bool annual_typed = cell % 2 == 0;
  const ParsedAmount typed = ParseAmount(&s.entry_text);
  double& annual = s.case_file.financials_table(row, party, kAnnual, kDataLine);
  double& monthly =
      s.case_file.financials_table(row, party, kMonthly, kDataLine);
  const int limit = annual_typed ? kAnnualDigits : kMonthlyDigits;
  if (typed.integer_length > limit) {
    annual = monthly = 0;
  } else if (annual_typed) {
    annual = typed.amount;
    monthly = MonthlyFromAnnual(annual);
  } else {
    monthly = typed.amount;
    annual = AnnualFromMonthly(monthly);
  }
  if (row == kAlimonyRow || row == kChildSupportRow) {
    MirrorTransfer(s.case_file, row, party);
  }
}

void DrawAmounts(Console& con, int screen_row, const CaseFile& c, int row) {
  for (int i = 0; i < 4; ++i) {
    const int party = i < 2 ? kHis : kHers;
    const int period = i % 2 == 0 ? kAnnual : kMonthly;
    con.Locate(screen_row, kFinancialsGrid.columns[i]);
    con.WriteText(
        FormatUsing(kFmt14, c.financials_table(row, party, period, kDataLine)));
  }
}

void DrawBalanceRow(Console& con, const CaseFile& c) {
  con.WriteAt(kBalanceScreenRow, kLabelColumn, kWhite, kRed,
              Fit(c.financials_labels(kBalanceRow, kDataLine), kBalanceWidth));
  DrawAmounts(con, kBalanceScreenRow, c, kBalanceRow);
}

void DrawFrameAndLegend(Console& con) {
  BlankRow(con, kGraphRow, kLightCyan, kBlack);
  con.WriteAt(kGraphRow, 1, kLightCyan, kBlack, "EXPENSES(  ) .vs. INCOME(  )");
  con.WriteAt(2, 1, kLightCyan, kBlack,
              "      Expenses " + Glyphs(kAboutEqual) + " Income (  ) ");
  con.WriteAt(kGraphRow, 10, kRedBar, kBlack, Glyphs(kBarCell, 2));
  con.WriteAt(kGraphRow, 26, kGreenBar, kBlack, Glyphs(kBarCell, 2));
  con.WriteAt(2, 26, kBlueBar, kBlack, Glyphs(kBarCell, 2));
  con.WriteAt(kGraphRow, 30, kWhite, kBlack, Blanks(51));
  // The white break between HIS and HERS.
  con.WriteAt(kGraphRow, kBreakColumn, kLightGrey, kLightGrey,
              Glyphs(kBarCell));
}

void DrawBars(Console& con, const FinancialsBars& bars) {
  const std::string dots = Glyphs(kDottedCell, kMaxCells);
  con.WriteAt(kGraphRow, kBreakColumn + 1, kWhite, kBlack, dots);
  con.WriteAt(kGraphRow, kBreakColumn - kMaxCells, kWhite, kBlack, dots);
  const BarPair& his = bars.pair[kHis];
  const BarPair& hers = bars.pair[kHers];
  DrawBarCells(con, kGraphRow, kBreakColumn, 1, hers.long_length,
               hers.long_colour);
  DrawBarCells(con, kGraphRow, kBreakColumn, -1, his.long_length,
               his.long_colour);
  DrawBarCells(con, kGraphRow, kBreakColumn, 1, hers.short_length,
               hers.short_colour);
  DrawBarCells(con, kGraphRow, kBreakColumn, -1, his.short_length,
               his.short_colour);
}

void FullRedraw(Shared& s) {
  Console& con = s.console;
  const CaseFile& c = s.case_file;
  con.SetColours(kNormalColours);
  con.ClearScreen();
  DrawDataKeyBar(con, kWhite);
  for (int r = 20; r <= 24; ++r) BlankRow(con, r, kLightGrey, kBlue);
  con.WriteAt(2, 1, kWhite, kRed, kPartyHeading);
  con.WriteAt(3, 1, kWhite, kRed, kColumnHeading);
  for (int r = 1; r < kBalanceRow; ++r) {
    const int screen_row = kFinancialsGrid.row_of_line(r);
    con.WriteAt(screen_row, kLabelColumn, kLightGrey, kBlue,
                c.financials_labels(r, kDataLine));
    DrawAmounts(con, screen_row, c, r);
  }
  BlankRow(con, kBalanceScreenRow, kWhite, kRed);
  DrawBalanceRow(con, c);
  const FinancialsBars bars = FinancialsBarLengths(c);
  DrawFrameAndLegend(con);
  DrawBars(con, bars);
  con.SetColours(kNormalColours);
  s.entry_text.clear();
  s.menu_choice = 1;
}

void CommitAndRefresh(Shared& s) {
  Console& con = s.console;
  DrawBars(con, FinancialsBarLengths(s.case_file));
  DrawBalanceRow(con, s.case_file);
  con.SetColours(kNormalColours);
}

}  // namespace

FinancialsBars FinancialsBarLengths(const CaseFile& c) {
  // The sums, the scale and the cell counts are single precision.
  float income[3] = {};
  float expenses[3] = {};
  for (int party = kHis; party <= kHers; ++party) {
    for (int r = 1; r < kFirstExpenseRow; ++r) {
      income[party] = ToSingle(
          income[party] + c.financials_table(r, party, kAnnual, kDataLine));
    }
    // Expenses count by their magnitude whatever sign they were stored with.
    for (int r = kFirstExpenseRow; r < kBalanceRow; ++r) {
      expenses[party] = ToSingle(std::fabs(
          expenses[party] - c.financials_table(r, party, kAnnual, kDataLine)));
    }
  }
  // The largest sum fills one half of the graph; a negative income never
  // sets the scale, and with nothing at all the scale is 1.
  const float largest =
      std::max({income[kHis], expenses[kHis], income[kHers], expenses[kHers]});
  FinancialsBars bars;
  bars.scale = UsableScale(largest / kMaxCells);
  for (int party = kHis; party <= kHers; ++party) {
    bars.pair[party] =
        PairBars(income[party], expenses[party], bars.scale, kMaxCells);
  }
  return bars;
}

void FinancialsScreen(Shared& s) {
  PointerHidden hidden(s.console);
  const double status = s.screen_status;
  s.screen_status = s.screen_state(kDataColumn);
  if (s.case_file.Retrieving()) {
    RecomputeFinancials(s.case_file);
    return;
  }
  if (status == kStatusDraw) {
    RecomputeFinancials(s.case_file);
    FullRedraw(s);
    return;
  }
  StoreEntry(s);
  RecomputeFinancials(s.case_file);
  CommitAndRefresh(s);
}

}  // namespace halvero
