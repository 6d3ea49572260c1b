/*
 * Runs the children WORK screen by handing the shared itemizing code the children cell layout.
 */
#include "workscreens/children_work_screen.h"

#include "model/cell_layouts.h"
#include "workscreens/itemizing_work_screen.h"

namespace halvero {

void ChildrenWorkScreen(Shared& s) {
  RunItemizingWorkScreen(s, kChildrenWorkLayout);
}

}  // namespace halvero
