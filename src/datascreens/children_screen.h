// The CHILDREN'S EXPENSES DATA screen routine, driven by the engine through ScreenStatus.
#ifndef HALVERO_DATASCREENS_CHILDREN_SCREEN_H_
#define HALVERO_DATASCREENS_CHILDREN_SCREEN_H_

#include "model/shared.h"

namespace halvero {

void ChildrenScreen(Shared& s);

}  // namespace halvero

#endif  // HALVERO_DATASCREENS_CHILDREN_SCREEN_H_
