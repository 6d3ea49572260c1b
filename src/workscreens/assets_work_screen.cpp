#include "workscreens/assets_work_screen.h"

namespace halvero {

// Not built yet: returns to the caller at once.
void AssetsWorkScreen(Shared&) {}

}  // namespace halvero
