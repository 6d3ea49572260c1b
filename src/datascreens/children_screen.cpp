#include "datascreens/children_screen.h"

#include <cmath>
#include <string>
#include <string_view>

#include "console/cp437.h"
#include "datascreens/bar_graph.h"
#include "model/money.h"

namespace halvero {
namespace {

constexpr int kFirstScreenRow = 4;  // screen row of expense row 1
constexpr int kTotalScreenRow = 12;
constexpr int kLabelColumn = 3;
constexpr int kAnnualColumn = 42;
constexpr int kMonthlyColumn = 57;
constexpr int kAnnualDigits = 7;  // characters before the point
constexpr int kMonthlyDigits = 6;

constexpr int kGraphTop = 13;       // frame's top line
constexpr int kGraphBottom = 22;    // frame's bottom line
constexpr int kGraphFirstBar = 14;  // bar of expense row 1
constexpr int kGraphLeft = 26;
constexpr int kGraphRight = 76;
constexpr int kGraphLabelColumn = 10;
constexpr int kMaxCells = 50;

constexpr std::string_view kHeading =
    "   CHILDREN'S EXPENSES DATA                      Annual        Monthly  "
    "        ";
constexpr std::string_view kScaleMarks =
    "0        20        40        60        80       100";
constexpr std::string_view kGraphTitle = "Costs Proportional to Each Other";
constexpr std::string_view kLabelField =
    "\\                                     \\";  // 39
constexpr std::string_view kGraphLabelField =
    "\\                           \\";  // 29

const std::string kBlankRow(80, ' ');

double& Amount(CaseFile& c, int row, int period) {
  return c.children_table(row, period, kDataLine);
}

void StoreEntry(Shared& s) {
  const int row = s.screen_state(kCursorRow) - (kFirstScreenRow - 1);
  if (row < 1 || row >= kChildrenTotalRow) return;  // not an expense row
  const int column = s.screen_state(kDataColumn);
  const ParsedAmount typed = ParseAmount(&s.entry_text);
  double& annual = Amount(s.case_file, row, kAnnual);
  double& monthly = Amount(s.case_file, row, kMonthly);
  if (column == s.screen_state(kCursorColumns)) {
    if (typed.integer_length > kAnnualDigits) {
      annual = monthly = 0;
    } else {
      annual = typed.amount;
      monthly = MonthlyFromAnnual(annual);
    }
  } else if (column == s.screen_state(kCursorColumns + 1)) {
    if (typed.integer_length > kMonthlyDigits) {
      annual = monthly = 0;
    } else {
      monthly = typed.amount;
      annual = AnnualFromMonthly(monthly);
    }
  }
}

void DrawRowAmounts(Console& con, int screen_row, const CaseFile& c, int row) {
  con.Locate(screen_row, kAnnualColumn);
  con.WriteText(FormatUsing(kFmt14, c.children_table(row, kAnnual, kDataLine)));
  con.Locate(screen_row, kMonthlyColumn);
  con.WriteText(
      FormatUsing(kFmt14, c.children_table(row, kMonthly, kDataLine)));
}

void DrawTotalRow(Console& con, const CaseFile& c) {
  con.WriteAt(kTotalScreenRow, kLabelColumn, 15, 4,
              FormatUsing(kLabelField,
                          c.children_labels(kChildrenTotalRow, kDataLine)));
  DrawRowAmounts(con, kTotalScreenRow, c, kChildrenTotalRow);
}

void DrawFrame(Console& con) {
  con.SetColours(15, 0);
  con.WriteAt(23, kGraphLeft, 15, 0, kScaleMarks);
  con.WriteAt(24, 36, 15, 0, kGraphTitle);
  const std::string line = Glyphs(kLineHorizontal, kMaxCells);
  con.WriteAt(kGraphTop, kGraphLeft, 15, 0, line);
  con.WriteAt(kGraphBottom, kGraphLeft, 15, 0, line);
  for (int r = kGraphTop + 1; r < kGraphBottom; ++r) {
    con.WriteAt(r, kGraphLeft, 15, 0, Glyphs(kTeeLeft));
  }
  for (int col = 36; col <= kGraphRight; col += 10) {
    con.WriteAt(kGraphBottom, col, 15, 0, Glyphs(kTeeUp));
  }
  for (int col = 36; col <= kGraphRight; col += 10) {
    con.WriteAt(kGraphTop, col, 15, 0, Glyphs(kTeeDown));
  }
  for (int col = 36; col <= kGraphRight; col += 10) {
    for (int r = kGraphTop + 1; r < kGraphBottom; ++r) {
      con.WriteAt(r, col, 15, 0, Glyphs(kLineVertical));
    }
  }
  con.WriteAt(kGraphBottom, kGraphRight, 15, 0, Glyphs(kCornerBottomRight));
  con.WriteAt(kGraphTop, kGraphLeft, 15, 0, Glyphs(kCornerTopLeft));
  con.WriteAt(kGraphBottom, kGraphLeft, 15, 0, Glyphs(kCornerBottomLeft));
  con.WriteAt(kGraphTop, kGraphRight, 15, 0, Glyphs(kCornerTopRight));
}

void DrawBars(Console& con, const ChildrenBars& bars) {
  const std::string dots = Glyphs(kDottedCell, kMaxCells - 1);
  for (int r = 1; r < kChildrenTotalRow; ++r) {
    con.WriteAt(kGraphFirstBar + r - 1, kGraphLeft + 1, 15, 0, dots);
  }
  for (int col = 36; col <= kGraphRight; col += 10) {
    for (int r = 1; r < kChildrenTotalRow; ++r) {
      con.WriteAt(kGraphFirstBar + r - 1, col, 15, 0, Glyphs(kLineVertical));
    }
  }
  for (int r = 1; r < kChildrenTotalRow; ++r) {
    // Row 1 in white, then light blue, light green, ... bright white.
    const int colour = r == 1 ? 7 : r + 7;
    con.WriteAt(kGraphFirstBar + r - 1, kGraphLeft + 1, colour, 0,
                Glyphs(kBarCell, bars.length[r]));
  }
}

void FullRedraw(Shared& s) {
  Console& con = s.console;
  const CaseFile& c = s.case_file;
  con.SetColours(7, 1);
  con.ClearScreen();
  DrawDataKeyBar(con, 0);
  con.WriteAt(2, 1, 15, 4, kBlankRow);
  con.WriteAt(3, 1, 15, 4, kHeading);
  for (int r = 1; r < kChildrenTotalRow; ++r) {
    const int screen_row = kFirstScreenRow + r - 1;
    con.WriteAt(screen_row, kLabelColumn, 7, 1,
                FormatUsing(kLabelField, c.children_labels(r, kDataLine)));
    DrawRowAmounts(con, screen_row, c, r);
  }
  con.WriteAt(kTotalScreenRow, 1, 15, 4, kBlankRow);
  DrawTotalRow(con, c);
  con.WriteAt(1, 1, 15, 0, kBlankRow);
  for (int r = kGraphTop; r <= 24; ++r) con.WriteAt(r, 1, 15, 0, kBlankRow);
  for (int r = 1; r < kChildrenTotalRow; ++r) {
    con.WriteAt(kGraphFirstBar + r - 1, kGraphLabelColumn, 15, 0,
                FormatUsing(kGraphLabelField, c.children_labels(r, kDataLine)));
  }
  const ChildrenBars bars = ChildrenBarLengths(c);
  DrawFrame(con);
  DrawBars(con, bars);
  con.SetColours(7, 1);
  s.entry_text.clear();
}

void CommitAndRefresh(Shared& s) {
  Console& con = s.console;
  con.SetColours(15, 0);
  DrawBars(con, ChildrenBarLengths(s.case_file));
  DrawTotalRow(con, s.case_file);
  con.SetColours(7, 1);
}

}  // namespace

ChildrenBars ChildrenBarLengths(const CaseFile& c) {
  // Largest and Unit are single precision: the largest bar has 50 cells, or
  // 49 when the rounding of Unit leaves its quotient just below 50.
  float largest = ToSingle(c.children_table(1, kAnnual, kDataLine) / kMaxCells);
  for (int r = 1; r < kChildrenTotalRow; ++r) {
    const double annual = c.children_table(r, kAnnual, kDataLine);
    if (largest < annual) largest = ToSingle(annual);
  }
  // With no positive amount Largest may be 0 or negative: the unit becomes
  // 1 and negative amounts simply draw no bar.
  const float unit = UsableScale(largest / kMaxCells);
  ChildrenBars bars;
  for (int r = 1; r < kChildrenTotalRow; ++r) {
    const double annual = c.children_table(r, kAnnual, kDataLine);
    bars.length[r] = CellsToDraw(std::floor(annual / unit), kMaxCells);
  }
  return bars;
}

void ChildrenScreen(Shared& s) {
  PointerHidden hidden(s.console);
  const double status = s.screen_status;
  s.screen_status = s.screen_state(kDataColumn);
  if (s.case_file.Retrieving()) {
    RecomputeChildren(s.case_file);
    return;
  }
  if (status == kStatusDraw) {
    RecomputeChildren(s.case_file);
    FullRedraw(s);
    return;
  }
  StoreEntry(s);
  RecomputeChildren(s.case_file);
  CommitAndRefresh(s);
}

}  // namespace halvero
