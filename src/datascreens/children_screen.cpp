#include "datascreens/children_screen.h"

namespace halvero {

// Not built yet: returns to the caller at once.
void ChildrenScreen(Shared&) {}

}  // namespace halvero
