#include "reports/report_files.h"

#include <utility>
#include <vector>

#include "console/cp437.h"
#include "console/file_service.h"
#include "model/case_additions.h"
#include "reports/report_text.h"

namespace halvero {
namespace {

const char* Suffix(ReportKind kind) {
  switch (kind) {
    case ReportKind::kSummary:
      return "-summary";
    case ReportKind::kDetailed:
      return "-detailed";
    case ReportKind::kSupport:
      return "-support";
    case ReportKind::kSettlement:
      break;
  }
  return "-settlement";
}

// The job's title names the case; its files go in `dir`, made absolute so
// the user is told exactly where they are.
PrintJob Job(std::string bytes, const std::string& title,
             const std::string& case_path, ReportKind kind,
             const std::string& dir) {
  PrintJob job;
  job.bytes = std::move(bytes);
  const std::string stem = ReportFileStem(case_path, kind);
  job.title = title;
  if (!case_path.empty()) {
    job.case_name = stem.substr(0, stem.rfind('-'));
    job.title += " - " + job.case_name;
  }
  job.file_base = JoinPaths(AbsolutePath(dir.empty() ? "." : dir), stem);
  return job;
}

}  // namespace

std::string CaseName(const std::string& case_path) {
  std::string stem = PathStem(case_path);
  if (stem.empty() || stem[0] == '.') return "";
  return stem;
}

std::string ReportFileStem(const std::string& case_path, ReportKind kind) {
  std::string stem = CaseName(case_path);
  if (stem.empty()) stem = "halvero";
  return stem + Suffix(kind);
}

PrintJob MakeReportJob(const CaseFile& c, const TaxPack* federal_pack,
                       ReportKind kind, const std::string& case_path,
                       const std::string& dir,
                       const ByParty<PartyEstimate>* estimates) {
  const bool summary = kind == ReportKind::kSummary;
  return Job(
      summary ? SummaryReport(c) : DetailedReport(c, federal_pack, estimates),
      summary ? kSummaryTitle : kCompleteTitle, case_path, kind, dir);
}

PrintJob MakeSettlementJob(std::span<const SettlementColumn> columns,
                           const std::string& case_path,
                           const std::string& dir) {
  // The names are file names, in UTF-8; the page is code page 437.
  std::vector<SettlementColumn> page(columns.begin(), columns.end());
  for (SettlementColumn& column : page) column.name = Utf8ToCp437(column.name);
  PrintJob job = Job(SettlementReport(page), kSettlementTitle, case_path,
                     ReportKind::kSettlement, dir);
  // The footer names the parties of the case the proposals start from.
  if (!columns.empty()) job.parties = PartiesText(columns.front().parties);
  return job;
}

PrinterStatus DeliverReport(const std::string& destination, const PrintJob& job,
                            std::string* where) {
  std::unique_ptr<PrinterSink> sink = MakePrinterSink(destination, job);
  PrinterStatus s = PrintWithoutRetry(*sink);
  *where = sink->Where();
  return s;
}

}  // namespace halvero
