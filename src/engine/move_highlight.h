// Shows where the cursor is on every grid screen: the cell the cursor left
// is printed again in normal colours (with its row, where one stored amount
// changes several cells), and the cell it is on is printed in the highlight
// colours, blue on white. It is also what makes a freshly stored amount
// visible in its cell.
//
// Reads the new cell from the ScreenState slots kNewColumn/kNewRow and the
// previous one from kPrevColumn/kPrevRow. A cell whose column is not one of
// the grid's cursor columns (or, on a DATA screen, the WORK label column 1,
// read as the first value column) or whose row is no cursor row is not
// printed.
#ifndef HALVERO_ENGINE_MOVE_HIGHLIGHT_H_
#define HALVERO_ENGINE_MOVE_HIGHLIGHT_H_

#include "model/shared.h"

namespace halvero {

void MoveHighlight(Shared& s);

}  // namespace halvero

#endif  // HALVERO_ENGINE_MOVE_HIGHLIGHT_H_
