// The CHILDREN'S EXPENSES DATA screen: eight expense rows and their total,
// each Annual and Monthly, and the graph "Costs Proportional to Each Other".
#ifndef HALVERO_DATASCREENS_CHILDREN_SCREEN_H_
#define HALVERO_DATASCREENS_CHILDREN_SCREEN_H_

#include "model/shared.h"

namespace halvero {

// Run by the engine with the cursor column and row in ScreenState
// (kDataColumn, kCursorRow) and the operation in ScreenStatus:
// - while a retrieved case is recomputed (case_file.Retrieving()): the total
//   row is recomputed and nothing is stored or drawn;
// - kStatusDraw: the whole screen is drawn and EntryText emptied;
// - anything else: EntryText is stored into the cell under the cursor (the
//   other Period follows), then the total row and the graph are redrawn.
// ScreenStatus is left holding the cursor column in every mode.
void ChildrenScreen(Shared& s);

// The graph's bar length, in whole cells, of each expense row 1-8 (index 0
// unused): every Annual amount against the largest one, which fills 50 cells.
struct ChildrenBars {
  int length[9] = {};
};
ChildrenBars ChildrenBarLengths(const CaseFile& c);

}  // namespace halvero

#endif  // HALVERO_DATASCREENS_CHILDREN_SCREEN_H_
