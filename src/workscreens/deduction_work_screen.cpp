#include "workscreens/deduction_work_screen.h"

namespace halvero {

// Not built yet: returns to the caller at once.
void DeductionWorkScreen(Shared&) {}

}  // namespace halvero
