// Redraws the cell the cursor left and shows the cell it is on highlighted.
#ifndef HALVERO_ENGINE_MOVE_HIGHLIGHT_H_
#define HALVERO_ENGINE_MOVE_HIGHLIGHT_H_

#include "model/shared.h"

namespace halvero {

void MoveHighlight(Shared& s);

}  // namespace halvero

#endif  // HALVERO_ENGINE_MOVE_HIGHLIGHT_H_
