// Test helpers for the WORK screens: a console on a script terminal, the
// ScreenState slots the engine sets when it opens a WORK screen, and rows
// laid out from (column, text) pieces for whole-row comparisons.
#ifndef HALVERO_WORKSCREENS_WORK_SCREEN_TEST_UTIL_H_
#define HALVERO_WORKSCREENS_WORK_SCREEN_TEST_UTIL_H_

#include <algorithm>
#include <initializer_list>
#include <string>
#include <utility>
#include <vector>

#include "console/console.h"
#include "console/script_terminal.h"
#include "model/shared.h"

namespace halvero {

struct WorkScreenFixture {
  WorkScreenFixture() : con(term), s(con) { PutRowLabels(s.case_file); }

  // The slots the engine fills when F5 on DATA cell (data_row, data_column)
  // opens WORK screen `code` with the given cursor columns.
  void Open(int code, int screen, int data_row, int data_column,
            std::vector<int> columns, int cursor_row) {
    s.screen_state(kScreen) = screen;
    s.screen_state(kWorkCode) = code;
    s.screen_state(kDataColumn) = data_column;
    s.screen_state(kSavedDataColumn) = data_column;
    s.screen_state(kDataRow) = data_row;
    s.screen_state(kSavedDataRow) = data_row;
    for (int k = 0; k < 8; ++k) {
      const std::size_t i = std::min<std::size_t>(k, columns.size() - 1);
      s.screen_state(kCursorColumns + k) = columns[i];
    }
    At(cursor_row, columns[0]);
  }
  void At(int row, int column) {
    s.screen_state(kCursorRow) = row;
    s.screen_state(kWorkColumn) = column;
  }
  // Each prefix of `text` in turn, as the engine hands it over while typing.
  template <typename Routine>
  void Type(Routine routine, int row, int column, const std::string& text) {
    At(row, column);
    for (std::size_t n = 1; n <= text.size(); ++n) {
      s.entry_text = text.substr(0, n);
      s.screen_status = kStatusStore;
      routine(s);
    }
  }
  std::string Row(int row) const { return con.screen().RowText(row); }
  const Cell& CellAt(int row, int column) const {
    return con.screen().at(row, column);
  }

  ScriptTerminal term;
  Console con;
  Shared s;
};

// An 80-character row of blanks with each text laid at its column.
inline std::string Layout(
    std::initializer_list<std::pair<int, std::string>> pieces) {
  std::string row(80, ' ');
  for (const auto& [column, text] : pieces) {
    row.replace(static_cast<std::size_t>(column - 1),
                std::min(text.size(), row.size() - (column - 1)), text, 0,
                std::min(text.size(), row.size() - (column - 1)));
  }
  return row;
}

}  // namespace halvero

#endif  // HALVERO_WORKSCREENS_WORK_SCREEN_TEST_UTIL_H_
