// What the JSON and the CSV importer both do with a case once its fields
// are read: the checks that span rows, and the carried-back sums rebuilt so
// that a case exported with amounts rounded to the cent comes back as the
// same file.
#ifndef HALVERO_CLI_CASE_IMPORT_H_
#define HALVERO_CLI_CASE_IMPORT_H_

#include <string>

#include "model/case_file.h"

namespace halvero {

// The first of Alimony and Child Support whose HIS Monthly is not minus its
// HERS Monthly, as the FINANCIALS screen keeps them; 0 when both agree.
int MismatchedTransferRow(const CaseFile& c);

// A tax year the deduction screen takes: at most four digits before the
// point, whole cents.
bool AcceptableTaxYear(double year);

// A DATA amount that, to the cent, is the sum of its row's WORK lines (or
// minus it, for a debit or an expense) was carried back from the WORK
// screen: it becomes that sum exactly, as the WORK screen left it.
void SettleCarriedSums(CaseFile& c);

}  // namespace halvero

#endif  // HALVERO_CLI_CASE_IMPORT_H_
