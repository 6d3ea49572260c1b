#include "reports/print_reports.h"

namespace halvero {

// Not built yet: returns to the caller at once.
void PrintReports(Shared&) {}

}  // namespace halvero
