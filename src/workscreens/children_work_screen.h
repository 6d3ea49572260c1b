// The itemizing WORK screen behind a children's expenses row.
#ifndef HALVERO_WORKSCREENS_CHILDREN_WORK_SCREEN_H_
#define HALVERO_WORKSCREENS_CHILDREN_WORK_SCREEN_H_

#include "model/shared.h"

namespace halvero {

void ChildrenWorkScreen(Shared& s);

}  // namespace halvero

#endif  // HALVERO_WORKSCREENS_CHILDREN_WORK_SCREEN_H_
