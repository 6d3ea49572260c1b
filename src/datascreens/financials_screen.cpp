#include "datascreens/financials_screen.h"

#include <algorithm>
#include <cmath>
#include <string>
#include <string_view>

#include "console/colours.h"
#include "console/cp437.h"
#include "datascreens/data_screen.h"
#include "model/carried_taxes.h"
#include "model/income_tax_rows.h"
#include "model/money.h"
#include "model/screen_geometry.h"

namespace halvero {
namespace {

constexpr int kGraphRow = 1;
constexpr int kBreakColumn = 55;  // HIS grows left of it, HERS right
constexpr int kMaxCells = 25;
constexpr std::string_view kTypedMark = "*";

constexpr std::string_view kPartyHeading =
    "                               ------ HIS ---------        ------- HERS "
    "------- ";
constexpr std::string_view kColumnHeading =
    "    FINANCIAL DATA             Annual       Monthly        Annual       "
    "Monthly ";

// What one party receives the other pays; a tax typed is a tax paid, and
// no longer the estimate's.
void MirrorAfterStore(Shared& s, int row, int index) {
  CaseFile& c = s.case_file;
  const int party = index < 2 ? kHis : kHers;
  if (row == kAlimonyRow || row == kChildSupportRow) {
    MirrorTransfer(c, row, party);
  }
  KeepTypedTaxAnExpense(c, row, party);
  StopFollowing(s.additions, row, party);
}

bool FollowTaxes(Shared& s) {
  return FollowCarriedTaxes(s.case_file, s.additions, s.tax_packs,
                            s.state_packs);
}

// Column 1, left of the labels: a tax row where either party's amount was
// typed over a carried estimate.
void DrawTypedMarks(Shared& s) {
  for (int row : {kFederalTaxRow, kStateTaxRow, kFicaRow}) {
    const bool typed = TypedOverEstimate(s.additions, row, kHis) ||
                       TypedOverEstimate(s.additions, row, kHers);
    s.console.WriteAt(kFinancialsGrid.row_of_line(row), 1, kYellow,
                      kNormalColours.bg, typed ? kTypedMark : " ");
  }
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

void DrawHeadings(Console& con, const CaseFile&) {
  for (int r = 20; r <= 24; ++r) BlankRow(con, r, kLightGrey, kBlue);
  con.WriteAt(2, 1, kWhite, kRed, kPartyHeading);
  con.WriteAt(3, 1, kWhite, kRed, kColumnHeading);
}

void DrawGraph(Console& con, const CaseFile& c) {
  const FinancialsBars bars = FinancialsBarLengths(c);
  DrawFrameAndLegend(con);
  DrawBars(con, bars);
}

void RedrawBars(Console& con, const CaseFile& c) {
  DrawBars(con, FinancialsBarLengths(c));
}

constexpr DataScreen kFinancialsScreen{
    .layout = kFinancialsDataLayout,
    .recompute = RecomputeFinancials,
    .key_bar_blank = kWhite,
    .draw_before_rows = DrawHeadings,
    .draw_after_rows = DrawGraph,
    .draw_bars = RedrawBars,
    .after_store = MirrorAfterStore,
    .resets_menu_choice = true,
    .follow = FollowTaxes,
    .draw_marks = DrawTypedMarks,
};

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
    // Expenses count by their magnitude whatever sign they were stored
    // with; a refund carried into an income-tax row is income.
    for (int r = kFirstExpenseRow; r < kBalanceRow; ++r) {
      const double amount = c.financials_table(r, party, kAnnual, kDataLine);
      if (amount > 0 && IsIncomeTaxRow(r) && RefundsAsIncome(c)) {
        income[party] = ToSingle(income[party] + amount);
        continue;
      }
      expenses[party] = ToSingle(std::fabs(expenses[party] - amount));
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

void FinancialsScreen(Shared& s) { RunDataScreen(s, kFinancialsScreen); }

}  // namespace halvero
