#include "workscreens/financials_work_screen.h"

#include "model/cell_layouts.h"
#include "workscreens/itemizing_work_screen.h"

namespace halvero {

void FinancialsWorkScreen(Shared& s) {
  RunItemizingWorkScreen(s, kFinancialsWorkLayout);
}

}  // namespace halvero
