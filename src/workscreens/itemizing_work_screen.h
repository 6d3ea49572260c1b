// The engine shared by the three itemizing WORK screens (children's,
// assets/debits, financials): twenty labelled lines behind one DATA row, a
// SUM line, and the carry back of the column sums into the DATA row. Each
// screen describes its layout and cells in an ItemizingLayout.
#ifndef HALVERO_WORKSCREENS_ITEMIZING_WORK_SCREEN_H_
#define HALVERO_WORKSCREENS_ITEMIZING_WORK_SCREEN_H_

#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "model/case_file.h"
#include "model/screen_geometry.h"
#include "model/shared.h"

namespace halvero {

// How an amount column ties to its Period partner on the same line.
enum class PeriodLink {
  kNone,     // stands alone (assets/debits owners)
  kAnnual,   // storing it derives the partner Monthly
  kMonthly,  // storing it derives the partner Annual
};

struct ItemizingColumn {
  int cursor_column;  // where the cursor stands: one of the WORK grid's
  int line_column;    // where a line's amount is drawn
  std::string_view line_format;
  int sum_column;  // SUM line totals on a draw
  std::string_view sum_format;
  int live_sum_column;  // SUM line totals after a store
  std::string_view live_sum_format;
  int limit;  // characters allowed before the point
  PeriodLink link = PeriodLink::kNone;
  int partner = -1;  // index of the Period partner column
};

struct HeaderText {
  int row;
  int column;
  std::string_view text;
};

struct ItemizingLayout {
  const GridGeometry& data_grid;  // the DATA screen behind
  const GridGeometry& work_grid;
  int last_data_row;  // highest DATA row with a WORK screen
  int title_row;
  int title_width;
  std::vector<HeaderText> headers;
  int label_column;
  std::vector<ItemizingColumn> columns;
  // The amount of column `index` of DATA row `row`, WORK line `line` (1-20;
  // 21 is the DATA-screen amount).
  std::function<double&(CaseFile&, int row, int index, int line)> cell;
  std::function<std::string&(CaseFile&, int row, int line)> label;
};

// One call of an itemizing WORK screen, by ScreenStatus: kStatusDraw draw,
// kStatusLeaveWork carry back, anything else stores EntryText in the cell
// under the cursor.
void RunItemizingWorkScreen(Shared& s, const ItemizingLayout& layout);

}  // namespace halvero

#endif  // HALVERO_WORKSCREENS_ITEMIZING_WORK_SCREEN_H_
