// The routine the three DATA screens share: the choice between recomputing,
// drawing and storing, the store of a typed amount, and the rows with their
// labels and the total row. Each screen supplies its cells (a
// DataScreenLayout) and what only it draws: headings, legend and graph.
#ifndef HALVERO_DATASCREENS_DATA_SCREEN_H_
#define HALVERO_DATASCREENS_DATA_SCREEN_H_

#include "console/console.h"
#include "model/case_file.h"
#include "model/cell_layouts.h"
#include "model/shared.h"

namespace halvero {

using DrawPart = void (*)(Console&, const CaseFile&);

struct DataScreen {
  const DataScreenLayout& layout;
  // Brings the total row (and the signs of debits or expenses) up to date.
  void (*recompute)(CaseFile&);
  int key_bar_blank;  // row 25 is first blanked in this foreground on black
  // On a draw, before the rows and after the total row (may be null).
  DrawPart draw_before_rows;
  DrawPart draw_after_rows;
  // The graph's bars, redrawn after every store.
  DrawPart draw_bars;
  // Runs after an amount is stored into column `index` of `row` (may be
  // null).
  void (*after_store)(Shared&, int row, int index);
  bool resets_menu_choice;  // a draw sets MenuChoice to 1
  // After every recompute: brings figures that follow others up to date,
  // true when a cell changed (may be null).
  bool (*follow)(Shared&) = nullptr;
  // After the rows are drawn or redrawn: marks beside them (may be null).
  void (*draw_marks)(Shared&) = nullptr;
};

// Run by the engine with the cursor column and row in ScreenState
// (kDataColumn, kCursorRow) and the operation in ScreenStatus:
// - while a retrieved case is recomputed (case_file.Retrieving()): only
//   recomputes, nothing is stored or drawn;
// - kStatusDraw: recomputes and draws the whole screen, empties EntryText;
// - anything else: stores EntryText into the cell under the cursor (the
//   other Period follows), recomputes, then redraws the total row and the
//   bars (and every row when a figure followed the change); the cell itself
//   is reprinted by MoveHighlight.
// ScreenStatus is left holding the cursor column in every mode.
void RunDataScreen(Shared& s, const DataScreen& screen);

}  // namespace halvero

#endif  // HALVERO_DATASCREENS_DATA_SCREEN_H_
