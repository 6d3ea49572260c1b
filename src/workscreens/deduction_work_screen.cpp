#include "workscreens/deduction_work_screen.h"

#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <string_view>

#include "console/colours.h"
#include "console/screen_kit.h"
#include "model/carried_taxes.h"
#include "model/deduction_lines.h"
#include "model/money.h"
#include "model/screen_geometry.h"
#include "model/tax_estimate.h"
#include "workscreens/work_screen_frame.h"

namespace halvero {
namespace {

constexpr int kTaxYearRow = kDeductionGrid.row_of_line(kTaxYearLine);
constexpr int kCountRow = 6;  // between the cursor rows: never a cell
constexpr int kTotalRow = 23;

constexpr std::string_view kTaxYearBar =
    "                           TAX YEAR                                     "
    "        ";
constexpr std::string_view kCountBar =
    "       Claimed Number of Dependant Deductions                           "
    "        ";
constexpr std::string_view kItemizedHeader =
    "  ITEMIZED DEDUCTIONS (Annual Basis)           --- HIS ---       --- HERS"
    " ---   ";
constexpr std::string_view kTotalLabel = "        Total Deductions   ";
constexpr std::string_view kTotalBar =
    "        Total Deductions                                                "
    "        ";
constexpr std::string_view kGoToTaxTablesKey = "[F5] GO TO TAX TABLES";

// The count as a single-precision value shows it: at most seven significant
// digits, so 0.1 typed twice shows 0.2 and not its binary expansion.
double ShownCount(float count) {
  char buf[32];
  std::snprintf(buf, sizeof buf, "%.7g", static_cast<double>(count));
  return std::strtod(buf, nullptr);
}

void DrawCounts(Console& con, const DeductionsTable& d) {
  con.SetColours(kWhite, kRed);
  con.Locate(kCountRow, 52);
  con.WriteNumberLine(ShownCount(DependantCount(d, kHis)));
  con.Locate(kCountRow, 70);
  con.WriteNumberLine(ShownCount(DependantCount(d, kHers)));
}

void DrawTotals(Console& con, const DeductionsTable& d, int bg) {
  con.WriteAt(kTotalRow, 43, kBlack, bg,
              FormatUsing(kFmt13, d(kTotalDeductionsLine, kHis)));
  con.WriteAt(kTotalRow, 61, kBlack, bg,
              FormatUsing(kFmt13, d(kTotalDeductionsLine, kHers)));
}

void Draw(Shared& s) {
  Console& con = s.console;
  const DeductionsTable& d = s.case_file.deductions_table;
  con.SetColours(kNormalColours);
  con.ClearScreen();
  DrawKeyBar(con, kGoToTaxTablesKey, {kBlack, kCyan});
  BlankRow(con, 24, kBlack, kBlack);
  con.WriteAt(24, 39, kWhite, kRed, kExitWorkKey);
  BlankRow(con, 1, kLightCyan, kBlack);
  con.WriteAt(kTaxYearRow, 1, kWhite, kRed, kTaxYearBar);
  for (int line = kFilingStatusLine; line <= kOtherDependantsLine; ++line) {
    con.WriteAt(kDeductionGrid.row_of_line(line), 3, kLightGrey, kBlue,
                kDeductionLines[line].screen);
  }
  con.WriteAt(kCountRow, 1, kWhite, kRed, kCountBar);
  con.WriteAt(7, 1, kBlack, kCyan, kItemizedHeader);
  for (int line = kFirstItemizedLine; line <= kLastItemizedLine; ++line) {
    con.WriteAt(kDeductionGrid.row_of_line(line), 3, kLightGrey, kBlue,
                kDeductionLines[line].screen);
  }
  con.WriteAt(kTaxYearRow, 50, kLightCyan, kBlack,
              FormatUsing(kFmt4, d(kTaxYearLine, kHis)));
  for (int line = kFilingStatusLine; line <= kOtherDependantsLine; ++line) {
    con.WriteAt(kDeductionGrid.row_of_line(line), 50, kLightGrey, kBlue,
                FormatUsing(kFmt4, d(line, kHis)));
    con.WriteAt(kDeductionGrid.row_of_line(line), 68, kLightGrey, kBlue,
                FormatUsing(kFmt4, d(line, kHers)));
  }
  for (int line = kFirstItemizedLine; line <= kLastItemizedLine; ++line) {
    con.WriteAt(kDeductionGrid.row_of_line(line), 46, kLightGrey, kBlue,
                FormatUsing(kFmt10, d(line, kHis)));
    con.WriteAt(kDeductionGrid.row_of_line(line), 64, kLightGrey, kBlue,
                FormatUsing(kFmt10, d(line, kHers)));
  }
  DrawCounts(con, d);
  BlankRow(con, kTotalRow, kBlack, kCyan);
  con.WriteAt(kTotalRow, 1, kBlack, kCyan, kTotalLabel);
  DrawTotals(con, d, 3);
}

constexpr std::string_view kChildrenClaimedElsewhere =
    " This case lists its children: who claims them is set on CASE DETAILS.";

void Store(Shared& s) {
  DeductionsTable& d = s.case_file.deductions_table;
  const ParsedAmount parsed = ParseAmount(std::string_view(s.entry_text));
  const int column = s.screen_state(kWorkColumn);
  const int party = column == kDeductionHisColumn    ? kHis
                    : column == kDeductionHersColumn ? kHers
                                                     : 0;
  if (party == 0) return;
  const int line = kDeductionGrid.line_at(s.screen_state(kCursorRow));
  auto limited = [&](int limit) {
    return parsed.integer_length > limit ? 0.0 : parsed.amount;
  };
  if (line == kTaxYearLine) {
    // The HERS cell of this line is the retrieval marker, never typed into.
    if (party == kHis) d(kTaxYearLine, kHis) = limited(4);
  } else if (line == kFilingStatusLine) {
    if (AcceptableFilingStatus(parsed.amount)) {
      d(kFilingStatusLine, party) = parsed.amount;
    }
  } else if (line == kChildrenLine && !s.additions.children.empty()) {
    // One source for the children claimed: the case's children list.
    s.console.Beep();
    s.console.WriteAt(1, 1, kWhite, kRed, Fit(kChildrenClaimedElsewhere, 80));
  } else if (line == kChildrenLine || line == kOtherDependantsLine) {
    d(line, party) = limited(4);
  } else if (line > kOtherDependantsLine) {
    d(line, party) = limited(6);
    StopFollowingLine(s.additions, line, party);
  }
}

void ShowTotalsAndCounts(Shared& s) {
  Console& con = s.console;
  const DeductionsTable& d = s.case_file.deductions_table;
  con.WriteAt(kTotalRow, 1, kBlack, kLightCyan, kTotalBar);
  DrawTotals(con, d, 11);
  DrawCounts(con, d);
}

}  // namespace

void DeductionWorkScreen(Shared& s) {
  PointerHidden hidden(s.console);
  if (s.screen_status == kStatusDraw) {
    RecomputeTotalDeductions(s.case_file.deductions_table);
    Draw(s);
  } else if (s.screen_status != kStatusLeaveWork) {
    Store(s);
    RecomputeTotalDeductions(s.case_file.deductions_table);
    ShowTotalsAndCounts(s);
  }
  s.console.SetColours(kNormalColours);
  s.screen_status = s.screen_state(kWorkColumn);
}

}  // namespace halvero
