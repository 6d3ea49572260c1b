// Making a report and sending it where the reports go, without a screen:
// the print menu uses these, and so does the command line.
#ifndef HALVERO_REPORTS_REPORT_FILES_H_
#define HALVERO_REPORTS_REPORT_FILES_H_

#include <span>
#include <string>

#include "console/printer_sink.h"
#include "model/case_file.h"
#include "model/tax_pack.h"
#include "reports/settlement_text.h"

namespace halvero {

enum class ReportKind { kSummary, kDetailed, kSettlement, kSupport };

// The case's name: "SMITH" for the case file /anywhere/SMITH.ATT; "" for
// none.
std::string CaseName(const std::string& case_path);

// The report's file name without extension: "SMITH-summary" for the case
// file /anywhere/SMITH.ATT, "halvero-detailed" when no case file was saved
// or retrieved (`case_path` empty).
std::string ReportFileStem(const std::string& case_path, ReportKind kind);

// The printer text of the report, its title, and its files' base path in
// `dir` ("" is the current directory; the base path is made absolute so the
// user is told exactly where the files are). `federal_pack`: the year pack
// of the case's TAX YEAR, if it has one; `estimates` the parties' under it
// (the detailed report prints them).
PrintJob MakeReportJob(const CaseFile& c, const TaxPack* federal_pack,
                       ReportKind kind, const std::string& case_path,
                       const std::string& dir = "",
                       const ByParty<PartyEstimate>* estimates = nullptr);

// The settlement page of `columns`, named after the case in memory
// (`case_path`, the first column): "SMITH-settlement". The columns' names,
// file names in UTF-8, are printed in code page 437, as labels are.
PrintJob MakeSettlementJob(std::span<const SettlementColumn> columns,
                           const std::string& case_path,
                           const std::string& dir = "");

// Sends the job to `destination` ("" files: job.file_base + ".txt", the
// text for people, and ".pdf", each whole or not at all; "cups",
// "cups:QUEUE" or a device path, which get the printer bytes) in one go,
// without retrying; a failure is returned and nothing is left half done.
// `where` says where it went.
PrinterStatus DeliverReport(const std::string& destination, const PrintJob& job,
                            std::string* where);

}  // namespace halvero

#endif  // HALVERO_REPORTS_REPORT_FILES_H_
