#include "workscreens/itemizing_work_screen.h"

#include <string>
#include <vector>

#include "console/colours.h"
#include "model/money.h"
#include "model/screen_geometry.h"
#include "workscreens/work_screen_frame.h"

namespace halvero {
namespace {

constexpr int kSumRow = 23;

std::vector<double> ColumnTotals(CaseFile& c, const ItemizingLayout& layout,
                                 int row) {
  std::vector<double> totals(layout.columns.size(), 0.0);
  for (std::size_t k = 0; k < layout.columns.size(); ++k) {
    totals[k] = SumOfWorkLines([&](int line) {
      return layout.cell(c, row, static_cast<int>(k), line);
    });
  }
  return totals;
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
  for (const HeaderText& h : layout.headers) {
    con.WriteAt(h.row, h.column, kBlack, kCyan, h.text);
  }
  for (int line = 1; line <= kWorkLines; ++line) {
    const int screen_row = WorkRowOfLine(line);
    con.WriteAt(screen_row, layout.label_column, kLightGrey, kBlue,
                layout.label(c, row, line));
    for (std::size_t k = 0; k < layout.columns.size(); ++k) {
      const ItemizingColumn& col = layout.columns[k];
      con.WriteAt(screen_row, col.line_column, kLightGrey, kBlue,
                  FormatUsing(col.line_format,
                              layout.cell(c, row, static_cast<int>(k), line)));
    }
  }
  BlankRow(con, kSumRow, kBlack, kCyan);
  con.WriteAt(kSumRow, 1, kBlack, kCyan, " SUM " + title);
  const std::vector<double> totals = ColumnTotals(c, layout, row);
  for (std::size_t k = 0; k < layout.columns.size(); ++k) {
    const ItemizingColumn& col = layout.columns[k];
    con.WriteAt(kSumRow, col.sum_column, kBlack, kCyan,
                FormatUsing(col.sum_format, totals[k]));
  }
  con.SetColours(kNormalColours);
  s.entry_text.clear();
}

// The amount typed into column `index` of `line`, with its Period partner.
void StoreAmount(Shared& s, const ItemizingLayout& layout, int row, int line,
                 int index) {
  CaseFile& c = s.case_file;
  const ItemizingColumn& col = layout.columns[static_cast<std::size_t>(index)];
  const ParsedAmount parsed = ParseAmount(std::string_view(s.entry_text));
  double& cell = layout.cell(c, row, index, line);
  const bool too_long = parsed.integer_length > col.limit;
  cell = too_long ? 0 : parsed.amount;
  if (col.partner < 0) return;
  double& partner = layout.cell(c, row, col.partner, line);
  if (too_long) {
    partner = 0;
  } else if (col.link == PeriodLink::kAnnual) {
    partner = MonthlyFromAnnual(cell);
  } else if (col.link == PeriodLink::kMonthly) {
    partner = AnnualFromMonthly(cell);
  }
}

// After an entry the SUM line is rewritten in black on light cyan, over the
// row as it stands.
void DrawLiveSum(Shared& s, const ItemizingLayout& layout, int row) {
  Console& con = s.console;
  CaseFile& c = s.case_file;
  con.WriteAt(kSumRow, 1, kBlack, kLightCyan,
              " SUM " + layout.label(c, row, kDataLine));
  const std::vector<double> totals = ColumnTotals(c, layout, row);
  for (std::size_t k = 0; k < layout.columns.size(); ++k) {
    const ItemizingColumn& col = layout.columns[k];
    con.WriteAt(kSumRow, col.live_sum_column, kBlack, kLightCyan,
                FormatUsing(col.live_sum_format, totals[k]));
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
  for (std::size_t k = 0; k < layout.columns.size(); ++k) {
    if (layout.columns[k].cursor_column != column) continue;
    StoreAmount(s, layout, row, line, static_cast<int>(k));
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
    for (std::size_t k = 0; k < layout.columns.size(); ++k) {
      layout.cell(c, row, static_cast<int>(k), kDataLine) = totals[k];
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
