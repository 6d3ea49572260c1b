#include "workscreens/tax_tables_work_screen.h"

namespace halvero {

// Not built yet: returns to the caller at once.
void TaxTablesWorkScreen(Shared&) {}

}  // namespace halvero
