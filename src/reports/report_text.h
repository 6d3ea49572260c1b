// The printed reports as pure functions of the case: the exact bytes a line
// printer receives (CR LF line ends, character 12 + line end for a form
// feed, 80-column lines). Delivering them to a printer, a CUPS queue or a
// file is the printer service's business; every layout rule lives here.
// Nothing in the case is changed.
#ifndef HALVERO_REPORTS_REPORT_TEXT_H_
#define HALVERO_REPORTS_REPORT_TEXT_H_

#include <string>

#include "model/case_additions.h"
#include "model/case_file.h"
#include "model/pack_estimate.h"
#include "model/tax_pack.h"

namespace halvero {

// The one-page summary: 60 lines and a form feed.
std::string SummaryReport(const CaseFile& c);

// The summary titled "Complete", then the worksheets of every WORK line in
// use, the deductions and the three tax tables, paged so that no worksheet
// block is split. The WORK lines in use are counted here from the amounts,
// as they are before every report, whatever counts the case carries.
// With the year pack of the case's TAX YEAR its FEDERAL block is printed in
// place of the case's own, and with `estimates` (made under that pack) the
// parties' estimated taxes below the tables, each part on a line.
std::string DetailedReport(const CaseFile& c,
                           const TaxPack* federal_pack = nullptr,
                           const ByParty<PartyEstimate>* estimates = nullptr);

// The page plan of the detailed report's worksheets.
struct PagePlan {
  // 1 where that row's worksheet block starts a new page (index 0 unused).
  int children_mark[kChildrenRows] = {};
  int assets_mark[kAssetsRows] = {};
  int financials_mark[kFinancialsRows] = {};
  double lines = 0;  // planned lines on the last worksheet page
};
PagePlan PlanPages(const CaseFile& c);

// An amount through "##,###,###.##", exactly as FormatUsing lays it out;
// the reports place thousands of them, so without printf.
std::string AmountField(double amount);

// The titles the reports carry on their second line.
inline constexpr char kSummaryTitle[] = "HALVERO Financial Summary";
inline constexpr char kCompleteTitle[] = "HALVERO Financial Complete";

}  // namespace halvero

#endif  // HALVERO_REPORTS_REPORT_TEXT_H_
