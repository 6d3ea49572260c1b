#include "datascreens/data_screen.h"

#include <string>
#include <string_view>

#include "console/colours.h"
#include "console/screen_kit.h"
#include "datascreens/bar_graph.h"
#include "model/money.h"
#include "model/screen_geometry.h"

namespace halvero {
namespace {

using Picture = std::string_view AmountColumn::*;

void DrawAmounts(Console& con, const DataScreenLayout& layout, CaseFile& c,
                 int row, ColourPair colours, Picture picture) {
  const int screen_row = layout.grid.row_of_line(row);
  const std::span<const AmountColumn> columns = layout.amounts();
  for (int k = 0; k < static_cast<int>(columns.size()); ++k) {
    const std::string_view p = columns[k].*picture;
    con.WriteAt(screen_row, FieldColumn(layout.grid.columns[k], columns[k], p),
                colours.fg, colours.bg,
                FormatUsing(p, layout.cell(c, row, k, kDataLine)));
  }
}

void DrawTotalRow(Console& con, const DataScreenLayout& layout, CaseFile& c,
                  Picture picture) {
  const ColourPair colours = kTotalRowColours;
  con.WriteAt(layout.grid.row_of_line(layout.total_row), layout.label_column,
              colours.fg, colours.bg,
              Fit(layout.label(c, layout.total_row, kDataLine),
                  layout.total_label_width));
  DrawAmounts(con, layout, c, layout.total_row, colours, picture);
}

void StoreEntry(Shared& s, const DataScreen& screen) {
  const DataScreenLayout& layout = screen.layout;
  const int row = layout.grid.line_at(s.screen_state(kCursorRow));
  if (row < 1 || row >= layout.total_row) return;  // not a row for entries
  const int column = s.screen_state(kDataColumn);
  const std::span<const AmountColumn> columns = layout.amounts();
  for (int k = 0; k < static_cast<int>(columns.size()); ++k) {
    if (column != s.screen_state(kCursorColumns + k)) continue;
    StoreTypedAmount(s.case_file, layout.cell, columns[k], row, k, kDataLine,
                     ParseAmount(&s.entry_text));
    if (screen.after_store != nullptr) screen.after_store(s, row, k);
    return;
  }
}

void FullRedraw(Shared& s, const DataScreen& screen) {
  Console& con = s.console;
  CaseFile& c = s.case_file;
  const DataScreenLayout& layout = screen.layout;
  con.SetColours(kNormalColours);
  con.ClearScreen();
  DrawDataKeyBar(con, screen.key_bar_blank);
  if (screen.draw_before_rows != nullptr) screen.draw_before_rows(con, c);
  for (int r = 1; r < layout.total_row; ++r) {
    const std::string& label = layout.label(c, r, kDataLine);
    con.WriteAt(
        layout.grid.row_of_line(r), layout.label_column, kNormalColours.fg,
        kNormalColours.bg,
        layout.label_width > 0 ? Fit(label, layout.label_width) : label);
    DrawAmounts(con, layout, c, r, kNormalColours, &AmountColumn::drawn);
  }
  BlankRow(con, layout.grid.row_of_line(layout.total_row), kTotalRowColours.fg,
           kTotalRowColours.bg);
  DrawTotalRow(con, layout, c, &AmountColumn::total);
  if (screen.draw_after_rows != nullptr) screen.draw_after_rows(con, c);
  con.SetColours(kNormalColours);
  s.entry_text.clear();
  if (screen.resets_menu_choice) s.menu_choice = 1;
}

void DrawMarks(Shared& s, const DataScreen& screen) {
  if (screen.draw_marks != nullptr) screen.draw_marks(s);
}

bool Follow(Shared& s, const DataScreen& screen) {
  return screen.follow != nullptr && screen.follow(s);
}

void CommitAndRefresh(Shared& s, const DataScreen& screen, bool followed) {
  Console& con = s.console;
  if (followed) {
    for (int r = 1; r < screen.layout.total_row; ++r) {
      DrawAmounts(con, screen.layout, s.case_file, r, kNormalColours,
                  &AmountColumn::drawn);
    }
  }
  DrawMarks(s, screen);
  screen.draw_bars(con, s.case_file);
  DrawTotalRow(con, screen.layout, s.case_file, &AmountColumn::live_total);
  con.SetColours(kNormalColours);
}

}  // namespace

void RunDataScreen(Shared& s, const DataScreen& screen) {
  PointerHidden hidden(s.console);
  const double status = s.screen_status;
  s.screen_status = s.screen_state(kDataColumn);
  if (s.case_file.Retrieving()) {
    screen.recompute(s.case_file);
    return;
  }
  if (status == kStatusDraw) {
    screen.recompute(s.case_file);
    Follow(s, screen);
    FullRedraw(s, screen);
    DrawMarks(s, screen);
    s.console.SetColours(kNormalColours);
    return;
  }
  StoreEntry(s, screen);
  screen.recompute(s.case_file);
  CommitAndRefresh(s, screen, Follow(s, screen));
}

}  // namespace halvero
