// A case as CSV for spreadsheets: one table a section, each table opening
// with its own header row whose first cell is "section", a blank line
// between tables. Cells follow RFC 4180 (a cell with a comma, a quote or a
// line end is quoted, quotes doubled; lines end in CR LF). Amounts are plain
// numbers with two decimals and a dot, debits and expenses negative as the
// case holds them; labels are UTF-8 without surrounding blanks.
//
//   children                     label, annual, monthly      (rows 1-9)
//   children work: ROW LABEL     label, annual, monthly      (its WORK lines)
//   assets                       label, common, his, hers    (rows 1-12)
//   assets work: ROW LABEL       label, common, his, hers
//   financials                   label, his annual, his monthly,
//                                hers annual, hers monthly   (rows 1-21)
//   financials work: ROW LABEL   the same columns
//   deductions                   label, his, hers            (tax year: his)
//   tax tables                   label, lowest rate, lowest limit, middle
//                                rate, middle limit, highest rate, standard
//                                deduction (per dependent: lowest limit)
#ifndef HALVERO_CLI_CASE_CSV_H_
#define HALVERO_CLI_CASE_CSV_H_

#include <string>
#include <string_view>

#include "model/case_file.h"

namespace halvero {

// `c` is a case with its totals recomputed.
std::string CaseToCsv(const CaseFile& c);

// One CSV cell.
std::string CsvCell(std::string_view text);
// An amount with two decimals ("-1234.50"); never "-0.00".
std::string CsvAmount(double amount);

}  // namespace halvero

#endif  // HALVERO_CLI_CASE_CSV_H_
