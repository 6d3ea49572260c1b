// The itemizing WORK screen behind a financials row.
#ifndef HALVERO_WORKSCREENS_FINANCIALS_WORK_SCREEN_H_
#define HALVERO_WORKSCREENS_FINANCIALS_WORK_SCREEN_H_

#include "model/shared.h"

namespace halvero {

void FinancialsWorkScreen(Shared& s);

}  // namespace halvero

#endif  // HALVERO_WORKSCREENS_FINANCIALS_WORK_SCREEN_H_
