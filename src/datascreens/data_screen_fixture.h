// Test fixture shared by the DATA screen tests: runs one screen routine on a
// test terminal the way the engine does, with the grid's cursor columns set.
#ifndef HALVERO_DATASCREENS_DATA_SCREEN_FIXTURE_H_
#define HALVERO_DATASCREENS_DATA_SCREEN_FIXTURE_H_

#include <gtest/gtest.h>

#include <initializer_list>
#include <string>

#include "console/cell_screen.h"
#include "console/console.h"
#include "console/script_terminal.h"
#include "model/case_file.h"
#include "model/shared.h"

namespace halvero {

class DataScreenFixture : public testing::Test {
 protected:
  using Routine = void (*)(Shared&);

  DataScreenFixture(Routine routine, std::initializer_list<int> columns,
                    int first_row)
      : routine_(routine) {
    PutRowLabels(s.case_file);
    int slot = kCursorColumns;
    for (int column : columns) s.screen_state(slot++) = column;
    s.screen_state(kDataColumn) = *columns.begin();
    s.screen_state(kCursorRow) = first_row;
  }

  void Draw() {
    s.screen_status = kStatusDraw;
    routine_(s);
  }

  // What the engine does after a key typed into the cell at screen_row,
  // column: the whole text so far is handed over with ScreenStatus 0.
  void Store(int screen_row, int column, const std::string& text) {
    s.screen_state(kCursorRow) = screen_row;
    s.screen_state(kDataColumn) = column;
    s.entry_text = text;
    s.screen_status = kStatusStore;
    routine_(s);
  }

  std::string Row(int r) const { return con.screen().RowText(r); }
  const halvero::Cell& At(int r, int c) const { return con.screen().at(r, c); }

  ScriptTerminal term;
  Console con{term};
  Shared s{con};

 private:
  Routine routine_;
};

}  // namespace halvero

#endif  // HALVERO_DATASCREENS_DATA_SCREEN_FIXTURE_H_
