// The tax-tables WORK screen; F7 there runs the tax estimate.
#ifndef HALVERO_WORKSCREENS_TAX_TABLES_WORK_SCREEN_H_
#define HALVERO_WORKSCREENS_TAX_TABLES_WORK_SCREEN_H_

#include "model/shared.h"

namespace halvero {

void TaxTablesWorkScreen(Shared& s);

}  // namespace halvero

#endif  // HALVERO_WORKSCREENS_TAX_TABLES_WORK_SCREEN_H_
