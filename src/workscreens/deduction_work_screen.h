// The deduction WORK screen: tax year, filing status, dependants, deductions.
#ifndef HALVERO_WORKSCREENS_DEDUCTION_WORK_SCREEN_H_
#define HALVERO_WORKSCREENS_DEDUCTION_WORK_SCREEN_H_

#include "model/shared.h"

namespace halvero {

void DeductionWorkScreen(Shared& s);

}  // namespace halvero

#endif  // HALVERO_WORKSCREENS_DEDUCTION_WORK_SCREEN_H_
