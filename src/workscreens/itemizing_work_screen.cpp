#include "workscreens/itemizing_work_screen.h"

#include <string>
#include <string_view>
#include <vector>

#include "console/colours.h"
#include "model/carried_taxes.h"
#include "model/cell_layouts.h"
#include "model/money.h"
#include "model/screen_geometry.h"
#include "workscreens/work_screen_frame.h"

namespace halvero {
namespace {

constexpr int kSumRow = 23;

std::vector<double> ColumnTotals(CaseFile& c, const ItemizingLayout& layout,
                                 int row) {
  std::vector<double> totals(layout.amounts().size(), 0.0);
  for (std::size_t k = 0; k < totals.size(); ++k) {
    totals[k] = SumOfWorkLines([&](int line) {
      return layout.cell(c, row, static_cast<int>(k), line);
    });
  }
  return totals;
}

// Where column `k`'s field printed through `picture` starts.
int FieldAt(const ItemizingLayout& layout, std::size_t k,
            std::string_view picture) {
  return FieldColumn(layout.work_grid.columns[k + 1], layout.columns[k],
                     picture);
}

// The whole screen: frame, title, headers, the twenty lines and the SUM line.
void Draw(Shared& s, const ItemizingLayout& layout, int row) {
  Console& con = s.console;
  CaseFile& c = s.case_file;
  const std::string& title = layout.label(c, row, kDataLine);
  con.SetColours(kNormalColours);
  con.ClearScreen();
  DrawKeyBar(con, kExitWorkKey, {kWhite, kRed});
  BlankRow(con, 1, kBlack, kBlack);
  BlankRow(con, 24, kBlack, kBlack);
  con.WriteAt(layout.title_row, 1, kBlack, kCyan,
              Fit(title, layout.title_width));
  for (const HeaderText& h : layout.header_texts()) {
    con.WriteAt(h.row, h.column, kBlack, kCyan, h.text);
  }
  for (int line = 1; line <= kWorkLines; ++line) {
    const int screen_row = WorkRowOfLine(line);
    con.WriteAt(screen_row, layout.label_column, kNormalColours.fg,
                kNormalColours.bg, layout.label(c, row, line));
    for (std::size_t k = 0; k < layout.amounts().size(); ++k) {
      const std::string_view picture = layout.columns[k].drawn;
      con.WriteAt(
          screen_row, FieldAt(layout, k, picture), kNormalColours.fg,
          kNormalColours.bg,
          FormatUsing(picture, layout.cell(c, row, static_cast<int>(k), line)));
    }
  }
  BlankRow(con, kSumRow, kBlack, kCyan);
  con.WriteAt(kSumRow, 1, kBlack, kCyan, " SUM " + title);
  const std::vector<double> totals = ColumnTotals(c, layout, row);
  for (std::size_t k = 0; k < totals.size(); ++k) {
    const std::string_view picture = layout.columns[k].total;
    con.WriteAt(kSumRow, FieldAt(layout, k, picture), kBlack, kCyan,
                FormatUsing(picture, totals[k]));
  }
  con.SetColours(kNormalColours);
  s.entry_text.clear();
}

// After an entry the SUM line is rewritten in black on light cyan, over the
// row as it stands.
void DrawLiveSum(Shared& s, const ItemizingLayout& layout, int row) {
  Console& con = s.console;
  CaseFile& c = s.case_file;
  con.WriteAt(kSumRow, 1, kBlack, kLightCyan,
              " SUM " + layout.label(c, row, kDataLine));
  const std::vector<double> totals = ColumnTotals(c, layout, row);
  for (std::size_t k = 0; k < totals.size(); ++k) {
    const std::string_view picture = layout.columns[k].live_total;
    con.WriteAt(kSumRow, FieldAt(layout, k, picture), kBlack, kLightCyan,
                FormatUsing(picture, totals[k]));
  }
}

void Store(Shared& s, const ItemizingLayout& layout, int row) {
  const int line = WorkLineAt(s.screen_state(kCursorRow));
  const int column = s.screen_state(kWorkColumn);
  if (line < 1 || line > kWorkLines) return;
  if (column == layout.work_grid.columns[0]) {
    layout.label(s.case_file, row, line) = s.entry_text;
    return;
  }
  for (std::size_t k = 0; k < layout.amounts().size(); ++k) {
    if (layout.work_grid.columns[k + 1] != column) continue;
    StoreTypedAmount(s.case_file, layout.cell, layout.columns[k], row,
                     static_cast<int>(k), line,
                     ParseAmount(std::string_view(s.entry_text)));
    DrawLiveSum(s, layout, row);
    return;
  }
}

void CarryBack(Shared& s, const ItemizingLayout& layout, int row) {
  CaseFile& c = s.case_file;
  const std::vector<double> totals = ColumnTotals(c, layout, row);
  DrawCarryQuestion(s.console, kWhite, kRed);
  const bool yes = WaitYesNo(s, [&] {
    Draw(s, layout, row);
    DrawCarryQuestion(s.console, kWhite, kRed);
  });
  if (yes) {
    for (std::size_t k = 0; k < totals.size(); ++k) {
      layout.cell(c, row, static_cast<int>(k), kDataLine) = totals[k];
    }
    // Sums carried over a tax row are typed amounts, not the estimate's.
    if (layout.data_grid.screen == kScreenFinancials) {
      StopFollowing(s.additions, row, kHis);
      StopFollowing(s.additions, row, kHers);
    }
  }
}

}  // namespace

void RunItemizingWorkScreen(Shared& s, const ItemizingLayout& layout) {
  PointerHidden hidden(s.console);
  const int row = layout.data_grid.line_at(s.screen_state(kDataRow));
  // A DATA row without a WORK screen behind it has nothing to show or store.
  const bool valid_row = row >= 1 && row <= layout.last_data_row;
  if (s.screen_status == kStatusLeaveWork) {
    if (valid_row) CarryBack(s, layout, row);
    s.console.SetColours(kNormalColours);
    return;
  }
  if (valid_row) {
    if (s.screen_status == kStatusDraw) {
      Draw(s, layout, row);
    } else {
      Store(s, layout, row);
    }
  }
  s.console.SetColours(kNormalColours);
  s.screen_status = s.screen_state(kWorkColumn);
}

}  // namespace halvero
