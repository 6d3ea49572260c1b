#include "workscreens/assets_work_screen.h"

#include "model/money.h"
#include "model/screen_geometry.h"
#include "workscreens/itemizing_work_screen.h"

namespace halvero {
namespace {

ItemizingColumn OwnerColumn(int cursor_column) {
  return {.cursor_column = cursor_column,
          .line_column = cursor_column + 1,
          .line_format = kFmt13,
          .sum_column = cursor_column,
          .sum_format = kFmt14,
          .live_sum_column = cursor_column - 2,
          .live_sum_format = kFmt16,
          .limit = 8};
}

const ItemizingLayout& AssetsLayout() {
  static const ItemizingLayout layout{
      .data_grid = kAssetsGrid,
      .work_grid = kAssetsWorkGrid,
      .last_data_row = kNetWorthRow - 1,
      .title_row = 2,
      .title_width = 32,
      .headers = {{2, 33, "   Common              His             Hers     "}},
      .label_column = 2,
      .columns = {OwnerColumn(kAssetsWorkGrid.columns[1]),
                  OwnerColumn(kAssetsWorkGrid.columns[2]),
                  OwnerColumn(kAssetsWorkGrid.columns[3])},
      .cell = [](CaseFile& c, int row, int index, int line) -> double& {
        return c.assets_table(row, index + kCommon, line);
      },
      .label = [](CaseFile& c, int row, int line) -> std::string& {
        return c.assets_labels(row, line);
      },
  };
  return layout;
}

}  // namespace

void AssetsWorkScreen(Shared& s) { RunItemizingWorkScreen(s, AssetsLayout()); }

}  // namespace halvero
