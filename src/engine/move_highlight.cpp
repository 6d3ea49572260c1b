#include "engine/move_highlight.h"

namespace halvero {

// Not built yet: returns to the caller at once.
void MoveHighlight(Shared&) {}

}  // namespace halvero
