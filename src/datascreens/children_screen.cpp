/*
 * Draws the CHILDREN'S EXPENSES DATA screen's heading and a graph of each expense row's Annual
 * amount, and hands the rest to the shared DATA screen engine through a DataScreen table of hooks.
 * DrawGraph paints labels, frame and bars on a full redraw. RedrawBars repaints only the dotted
 * background, grid lines and bars, leaving the frame as it is. Both take their lengths from
 * ChildrenBarLengths, which scales every row against the largest Annual amount so that the largest
 * fills up to 50 cells from column 27 to column 76.
 */
#include "datascreens/children_screen.h"

#include <cmath>
#include <string>
#include <string_view>

#include "console/colours.h"
#include "console/cp437.h"
#include "console/screen_kit.h"
#include "datascreens/bar_graph.h"
#include "datascreens/data_screen.h"
#include "model/money.h"
#include "model/screen_geometry.h"

namespace halvero {
namespace {

// Bars occupy rows 14 to 21, one for each expense row, between frame lines on rows 13 and 22.
constexpr int kGraphTop = 13;       // frame's top line
constexpr int kGraphBottom = 22;    // frame's bottom line
constexpr int kGraphFirstBar = 14;  // bar of expense row 1
// The frame's left edge is column 26 and its right edge column 76; bar cells start at 27, so a
// full 50-cell bar ends on the right edge.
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
constexpr int kGraphLabelWidth = 29;

void DrawFrame(Console& con) {
  con.SetColours(kWhite, kBlack);
  con.WriteAt(23, kGraphLeft, kWhite, kBlack, kScaleMarks);
  con.WriteAt(24, 36, kWhite, kBlack, kGraphTitle);
  const std::string line = Glyphs(kLineHorizontal, kMaxCells);
  con.WriteAt(kGraphTop, kGraphLeft, kWhite, kBlack, line);
  con.WriteAt(kGraphBottom, kGraphLeft, kWhite, kBlack, line);
  for (int r = kGraphTop + 1; r < kGraphBottom; ++r) {
    con.WriteAt(r, kGraphLeft, kWhite, kBlack, Glyphs(kTeeLeft));
  }
  // Grid lines fall at columns 36, 46, 56, 66 and 76, one every 10 cells, and the last of them is
  // also the right edge; the corners drawn afterwards replace the tees at column 76.
  for (int col = 36; col <= kGraphRight; col += 10) {
    con.WriteAt(kGraphBottom, col, kWhite, kBlack, Glyphs(kTeeUp));
  }
  for (int col = 36; col <= kGraphRight; col += 10) {
    con.WriteAt(kGraphTop, col, kWhite, kBlack, Glyphs(kTeeDown));
  }
  for (int col = 36; col <= kGraphRight; col += 10) {
    for (int r = kGraphTop + 1; r < kGraphBottom; ++r) {
      con.WriteAt(r, col, kWhite, kBlack, Glyphs(kLineVertical));
    }
  }
  con.WriteAt(kGraphBottom, kGraphRight, kWhite, kBlack,
              Glyphs(kCornerBottomRight));
  con.WriteAt(kGraphTop, kGraphLeft, kWhite, kBlack, Glyphs(kCornerTopLeft));
  con.WriteAt(kGraphBottom, kGraphLeft, kWhite, kBlack,
              Glyphs(kCornerBottomLeft));
  con.WriteAt(kGraphTop, kGraphRight, kWhite, kBlack, Glyphs(kCornerTopRight));
}

void DrawBars(Console& con, const ChildrenBars& bars) {
  // The 49 dots fill columns 27 to 75; column 76 holds only the grid line.
  const std::string dots = Glyphs(kDottedCell, kMaxCells - 1);
  for (int r = 1; r < kChildrenTotalRow; ++r) {
    con.WriteAt(kGraphFirstBar + r - 1, kGraphLeft + 1, kWhite, kBlack, dots);
  }
  // The dots overwrote the grid lines in the bar rows, so the lines are put back before the bars,
  // which then cover any lines they reach.
  for (int col = 36; col <= kGraphRight; col += 10) {
    for (int r = 1; r < kChildrenTotalRow; ++r) {
      con.WriteAt(kGraphFirstBar + r - 1, col, kWhite, kBlack,
                  Glyphs(kLineVertical));
    }
  }
  for (int r = 1; r < kChildrenTotalRow; ++r) {
    // Row 1 in white, then light blue, light green, ... bright white.
    const int colour = r == 1 ? kLightGrey : kDarkGrey + (r - 1);
    con.WriteAt(kGraphFirstBar + r - 1, kGraphLeft + 1, colour, kBlack,
                Glyphs(kBarCell, bars.length[r]));
  }
}

void DrawHeading(Console& con, const CaseFile&) {
  BlankRow(con, 2, kWhite, kRed);
  con.WriteAt(3, 1, kWhite, kRed, kHeading);
}

void DrawGraph(Console& con, const CaseFile& c) {
  BlankRow(con, 1, kWhite, kBlack);
  for (int r = kGraphTop; r <= 24; ++r) BlankRow(con, r, kWhite, kBlack);
  // Labels come first: each is fitted to 29 columns from column 10, which runs under the frame,
  // and the frame is drawn over them.
  for (int r = 1; r < kChildrenTotalRow; ++r) {
    con.WriteAt(kGraphFirstBar + r - 1, kGraphLabelColumn, kWhite, kBlack,
                Fit(c.children_labels(r, kDataLine), kGraphLabelWidth));
  }
  const ChildrenBars bars = ChildrenBarLengths(c);
  DrawFrame(con);
  DrawBars(con, bars);
}

void RedrawBars(Console& con, const CaseFile& c) {
  DrawBars(con, ChildrenBarLengths(c));
}

constexpr DataScreen kChildrenScreen{
    .layout = kChildrenDataLayout,
    .recompute = RecomputeChildren,
    .key_bar_blank = kBlack,
    .draw_before_rows = DrawHeading,
    .draw_after_rows = DrawGraph,
    .draw_bars = RedrawBars,
    .after_store = nullptr,
    .resets_menu_choice = false,
};

}  // namespace

ChildrenBars ChildrenBarLengths(const CaseFile& c) {
  // Largest and Unit are single precision: the largest bar has 50 cells, or
  // 49 when the rounding of Unit leaves its quotient just below 50.
  float largest = ToSingle(c.children_table(1, kAnnual, kDataLine) / kMaxCells);
  // The loop starts again at row 1, so a positive row 1 replaces its own fiftieth. The fiftieth
  // stays only when no row beats it, as with all-negative rows. A NaN in row 1 keeps Largest NaN,
  // because every comparison with it fails.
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
    // With Housing at 12,000 the unit is 240, so 6,000 floors to 25 cells; NaN and negative rows
    // give 0.
    bars.length[r] = CellsToDraw(std::floor(annual / unit), kMaxCells);
  }
  return bars;
}

void ChildrenScreen(Shared& s) { RunDataScreen(s, kChildrenScreen); }

}  // namespace halvero
