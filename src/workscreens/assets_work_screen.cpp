/*
 * Runs the assets WORK screen by handing the shared itemizing code the assets cell layout.
 */
#include "workscreens/assets_work_screen.h"

#include "model/cell_layouts.h"
#include "workscreens/itemizing_work_screen.h"

namespace halvero {

void AssetsWorkScreen(Shared& s) {
  RunItemizingWorkScreen(s, kAssetsWorkLayout);
}

}  // namespace halvero
