// The itemizing WORK screen behind an assets/debits row.
#ifndef HALVERO_WORKSCREENS_ASSETS_WORK_SCREEN_H_
#define HALVERO_WORKSCREENS_ASSETS_WORK_SCREEN_H_

#include "model/shared.h"

namespace halvero {

void AssetsWorkScreen(Shared& s);

}  // namespace halvero

#endif  // HALVERO_WORKSCREENS_ASSETS_WORK_SCREEN_H_
