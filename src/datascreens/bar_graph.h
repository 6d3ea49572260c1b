// Pieces the three DATA screens share: the key bar on row 25 and the
// arithmetic of the graphs, which works
// in single precision so the bar lengths match the printed scale marks.
#ifndef HALVERO_DATASCREENS_BAR_GRAPH_H_
#define HALVERO_DATASCREENS_BAR_GRAPH_H_

#include <string_view>

#include "console/colours.h"
#include "console/console.h"
#include "console/screen_kit.h"

namespace halvero {

// Character codes of the graphs.
constexpr int kBarCell = 254;     // a filled bar cell (and the legend samples)
constexpr int kDottedCell = 249;  // the dotted background
constexpr int kLineHorizontal = 196;
constexpr int kLineVertical = 179;
constexpr int kTeeLeft = 180;  // left edge with a tick
constexpr int kTeeUp = 193;    // bottom line meeting a grid line
constexpr int kTeeDown = 194;  // top line meeting a grid line
constexpr int kCornerTopLeft = 218;
constexpr int kCornerTopRight = 191;
constexpr int kCornerBottomLeft = 192;
constexpr int kCornerBottomRight = 217;
constexpr int kAboutEqual = 247;

// Bar colours, on black.
constexpr int kGreenBar = kLightGreen;  // the larger side is assets or income
constexpr int kRedBar = kLightRed;      // the larger side is debits or expenses
constexpr int kBlueBar = kLightBlue;    // both sides the same number of cells

inline constexpr std::string_view kCallWorkKey = "[F5] CALL WORK SHEETS";

// The key bar of the DATA screens on row 25; the row is first blanked in
// `blank_fg` on black.
inline void DrawDataKeyBar(Console& console, int blank_fg) {
  DrawKeyBar(console, kCallWorkKey, {kBlack, kCyan}, blank_fg);
}

// A double held in single precision; amounts beyond its range become the
// largest single value of their sign instead of an undefined conversion.
float ToSingle(double value);

// A scale (amount per cell) that can divide: anything but a positive finite
// number becomes 1, so no data can make a graph divide by zero or flip its
// bars.
float UsableScale(float scale);

// A bar length in whole cells from an already whole (INT) quotient: at most
// `max_cells`, and 0 for anything not positive (including NaN).
int CellsToDraw(double whole_cells, int max_cells);

// One double bar: two amounts laid against each other on one scale. The
// longer bar is drawn first in its colour, the shorter one over it.
struct BarPair {
  int long_length = 0;
  int long_colour = kBlueBar;
  int short_length = 0;
  int short_colour = kBlueBar;
};

// `green` is the assets or income side, `red` the debits or expenses side.
// Two amounts less than half a cell apart count as equal; equal whole cells
// show both bars blue. Lengths are capped at `max_cells`.
BarPair PairBars(float green, float red, float scale, int max_cells);

// `length` cells of the bar character in `colour` on black on `row`; cell c
// (1-based) goes to column origin + c * step (step +1 grows right, -1 left).
void DrawBarCells(Console& console, int row, int origin, int step, int length,
                  int colour);

}  // namespace halvero

#endif  // HALVERO_DATASCREENS_BAR_GRAPH_H_
