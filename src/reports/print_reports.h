// The print menu: PRINT REPORT's popup over the main menu, and the chosen
// report sent where the reports go (Shared::printer), with the error screen
// for a printer that fails on the way.
#ifndef HALVERO_REPORTS_PRINT_REPORTS_H_
#define HALVERO_REPORTS_PRINT_REPORTS_H_

#include "console/printer_sink.h"
#include "model/shared.h"
#include "widgets/popup_menu.h"

namespace halvero {

// Called by the main menu after the work-line counts are brought up to
// date. SUMMARY and DETAILED print; EXIT TO PROGRAM, Esc, PgDn and the right
// button print nothing. Where the report went, or why it was not printed,
// is left in Shared::status_line. The case is not changed.
void PrintReports(Shared& s);

// The print menu, its lines numbered as PrintReports takes them.
const MenuSpec& PrintMenuSpec();

// Sends `job` where the reports go, step by step. A failed step shows the
// error screen and, after a key, is tried again, so the report goes on from
// where it stopped; Esc there gives the report up. Where it went, or why it
// was not printed, is left in Shared::status_line.
void SendReport(Shared& s, const PrintJob& job);

}  // namespace halvero

#endif  // HALVERO_REPORTS_PRINT_REPORTS_H_
