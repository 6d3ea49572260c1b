#include "workscreens/financials_work_screen.h"

#include "model/money.h"
#include "model/screen_geometry.h"
#include "workscreens/itemizing_work_screen.h"

namespace halvero {
namespace {

// Columns in screen order: HIS Annual, HIS Monthly, HERS Annual, HERS Monthly.
ItemizingColumn PartyColumn(int cursor_column, PeriodLink link, int partner) {
  return {.cursor_column = cursor_column,
          .line_column = cursor_column,
          .line_format = kFmt14,
          .sum_column = cursor_column,
          .sum_format = kFmt14,
          .live_sum_column = cursor_column,
          .live_sum_format = kFmt14,
          .limit = link == PeriodLink::kAnnual ? 8 : 7,
          .link = link,
          .partner = partner};
}

const ItemizingLayout& FinancialsLayout() {
  static const ItemizingLayout layout{
      .data_grid = kFinancialsGrid,
      .work_grid = kFinancialsWorkGrid,
      .last_data_row = kBalanceRow - 1,
      .title_row = 1,
      .title_width = 30,
      .headers =
          {{1, 30, "   ----- HIS ---------        ------ HERS -------  "},
           {2, 1,
            "                               Annual       Monthly        Annual"
            "       Monthly "}},
      .label_column = 2,
      .columns =
          {PartyColumn(kFinancialsWorkGrid.columns[1], PeriodLink::kAnnual, 1),
           PartyColumn(kFinancialsWorkGrid.columns[2], PeriodLink::kMonthly, 0),
           PartyColumn(kFinancialsWorkGrid.columns[3], PeriodLink::kAnnual, 3),
           PartyColumn(kFinancialsWorkGrid.columns[4], PeriodLink::kMonthly,
                       2)},
      .cell = [](CaseFile& c, int row, int index, int line) -> double& {
        return c.financials_table(row, kHis + index / 2, kAnnual + index % 2,
                                  line);
      },
      .label = [](CaseFile& c, int row, int line) -> std::string& {
        return c.financials_labels(row, line);
      },
  };
  return layout;
}

}  // namespace

void FinancialsWorkScreen(Shared& s) {
  RunItemizingWorkScreen(s, FinancialsLayout());
}

}  // namespace halvero
