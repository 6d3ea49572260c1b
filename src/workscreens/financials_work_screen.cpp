#include "workscreens/financials_work_screen.h"

namespace halvero {

// Not built yet: returns to the caller at once.
void FinancialsWorkScreen(Shared&) {}

}  // namespace halvero
