/*
 * Turns amounts into bar lengths for the DATA screen graphs and paints bar cells. ToSingle and
 * UsableScale give the float values and the divisor, PairBars and the screens floor the quotients,
 * and CellsToDraw clamps each quotient into the frame before DrawBarCells draws it.
 */
#include "datascreens/bar_graph.h"

#include <cmath>
#include <limits>
#include <string>

#include "console/colours.h"
#include "console/cp437.h"

namespace halvero {

float ToSingle(double value) {
  constexpr double kMax = std::numeric_limits<float>::max();
  if (value > kMax) return std::numeric_limits<float>::max();
  if (value < -kMax) return -std::numeric_limits<float>::max();
  return static_cast<float>(value);
}

float UsableScale(float scale) {
  if (!std::isfinite(scale) || scale <= 0) return 1;
  return scale;
}

int CellsToDraw(double whole_cells, int max_cells) {
  // Written as !(x > 0) so that NaN, which fails every comparison, also gives 0.
  if (!(whole_cells > 0)) return 0;
  if (whole_cells > max_cells) return max_cells;
  return static_cast<int>(whole_cells);
}

BarPair PairBars(float green, float red, float scale, int max_cells) {
  // Less than half a cell apart: the smaller side is raised to the larger.
  if (std::floor((green - red) / scale + 0.5f) == 0) {
    if (green < red) {
      green = red;
    } else {
      red = green;
    }
  }
  const float green_cells = std::floor(green / scale);
  const float red_cells = std::floor(red / scale);
  BarPair pair;
  if (green_cells > red_cells) {
    pair = {CellsToDraw(green_cells, max_cells), kGreenBar,
            CellsToDraw(red_cells, max_cells), kRedBar};
  } else if (red_cells > green_cells) {
    pair = {CellsToDraw(red_cells, max_cells), kRedBar,
            CellsToDraw(green_cells, max_cells), kGreenBar};
  } else {
    pair = {CellsToDraw(green_cells, max_cells), kBlueBar,
            CellsToDraw(red_cells, max_cells), kBlueBar};
  }
  return pair;
}

void DrawBarCells(Console& console, int row, int origin, int step, int length,
                  int colour) {
  const std::string cell = Glyphs(kBarCell);
  // Starting at 1 leaves the origin column unpainted, and a length of 0 or less paints nothing.
  for (int c = 1; c <= length; ++c) {
    console.WriteAt(row, origin + c * step, colour, kBlack, cell);
  }
}

}  // namespace halvero
