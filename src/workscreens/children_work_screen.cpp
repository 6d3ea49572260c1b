#include "workscreens/children_work_screen.h"

#include "model/money.h"
#include "model/screen_geometry.h"
#include "workscreens/itemizing_work_screen.h"

namespace halvero {
namespace {

const ItemizingLayout& ChildrenLayout() {
  static const ItemizingLayout layout{
      .data_grid = kChildrenGrid,
      .work_grid = kChildrenWorkGrid,
      .last_data_row = kChildrenTotalRow - 1,
      .title_row = 2,
      .title_width = 32,
      .headers = {{2, 33, "               Annual          Monthly         "}},
      .label_column = 3,
      .columns =
          {
              {.cursor_column = kChildrenWorkGrid.columns[1],
               .line_column = 42,
               .line_format = kFmt12,
               .sum_column = 41,
               .sum_format = kFmt13,
               .live_sum_column = 41,
               .live_sum_format = kFmt13,
               .limit = 6,
               .link = PeriodLink::kAnnual,
               .partner = 1},
              {.cursor_column = kChildrenWorkGrid.columns[2],
               .line_column = 61,
               .line_format = kFmt10,
               .sum_column = 59,
               .sum_format = kFmt12,
               .live_sum_column = 59,
               .live_sum_format = kFmt12,
               .limit = 5,
               .link = PeriodLink::kMonthly,
               .partner = 0},
          },
      .cell = [](CaseFile& c, int row, int index, int line) -> double& {
        return c.children_table(row, index + kAnnual, line);
      },
      .label = [](CaseFile& c, int row, int line) -> std::string& {
        return c.children_labels(row, line);
      },
  };
  return layout;
}

}  // namespace

void ChildrenWorkScreen(Shared& s) {
  RunItemizingWorkScreen(s, ChildrenLayout());
}

}  // namespace halvero
