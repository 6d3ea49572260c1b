#include "workscreens/children_work_screen.h"

namespace halvero {

// Not built yet: returns to the caller at once.
void ChildrenWorkScreen(Shared&) {}

}  // namespace halvero
