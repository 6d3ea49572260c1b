// The engine shared by the three itemizing WORK screens (children's,
// assets/debits, financials): twenty labelled lines behind one DATA row, a
// SUM line, and the carry back of the column sums into the DATA row. Each
// screen's layout and cells are its ItemizingLayout (model/cell_layouts.h).
#ifndef HALVERO_WORKSCREENS_ITEMIZING_WORK_SCREEN_H_
#define HALVERO_WORKSCREENS_ITEMIZING_WORK_SCREEN_H_

#include "model/cell_layouts.h"
#include "model/shared.h"

namespace halvero {

// One call of an itemizing WORK screen, by ScreenStatus: kStatusDraw draw,
// kStatusLeaveWork carry back, anything else stores EntryText in the cell
// under the cursor.
void RunItemizingWorkScreen(Shared& s, const ItemizingLayout& layout);

}  // namespace halvero

#endif  // HALVERO_WORKSCREENS_ITEMIZING_WORK_SCREEN_H_
