#include "reports/report_files.h"

#include <filesystem>
#include <system_error>
#include <utility>

#include "reports/report_text.h"

namespace halvero {

namespace {

const char* Suffix(ReportKind kind) {
  switch (kind) {
    case ReportKind::kSummary:
      return "-summary";
    case ReportKind::kDetailed:
      return "-detailed";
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
  job.title = title;
  if (!case_path.empty()) {
    const std::string stem = ReportFileStem(case_path, kind);
    job.title += " - " + stem.substr(0, stem.rfind('-'));
  }
  std::error_code ec;
  std::filesystem::path base = std::filesystem::path(dir.empty() ? "." : dir);
  std::filesystem::path absolute = std::filesystem::absolute(base, ec);
  if (!ec) base = absolute.lexically_normal();
  job.file_base = (base / ReportFileStem(case_path, kind)).string();
  return job;
}

}  // namespace

std::string CaseName(const std::string& case_path) {
  std::string stem = std::filesystem::path(case_path).stem().string();
  if (stem.empty() || stem[0] == '.') return "";
  return stem;
}

std::string ReportFileStem(const std::string& case_path, ReportKind kind) {
  std::string stem = CaseName(case_path);
  if (stem.empty()) stem = "halvero";
  return stem + Suffix(kind);
}

PrintJob MakeReportJob(const CaseFile& c, ReportKind kind,
                       const std::string& case_path, const std::string& dir) {
  const bool summary = kind == ReportKind::kSummary;
  return Job(summary ? SummaryReport(c) : DetailedReport(c),
             summary ? kSummaryTitle : kCompleteTitle, case_path, kind, dir);
}

PrintJob MakeSettlementJob(std::span<const SettlementColumn> columns,
                           const std::string& case_path,
                           const std::string& dir) {
  return Job(SettlementReport(columns), kSettlementTitle, case_path,
             ReportKind::kSettlement, dir);
}

bool WriteReportFiles(const PrintJob& job, std::string* where,
                      std::string* err) {
  PrinterStatus s = DeliverReport("", job, where);
  if (!s.ok()) *err = s.reason;
  return s.ok();
}

PrinterStatus DeliverReport(const std::string& destination, const PrintJob& job,
                            std::string* where) {
  std::unique_ptr<PrinterSink> sink = MakePrinterSink(destination, job);
  PrinterStatus s = PrintWithoutRetry(*sink);
  *where = sink->Where();
  return s;
}

}  // namespace halvero
