// The print menu and the printed reports.
#ifndef HALVERO_REPORTS_PRINT_REPORTS_H_
#define HALVERO_REPORTS_PRINT_REPORTS_H_

#include "model/shared.h"

namespace halvero {

void PrintReports(Shared& s);

}  // namespace halvero

#endif  // HALVERO_REPORTS_PRINT_REPORTS_H_
