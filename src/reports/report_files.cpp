#include "reports/report_files.h"

#include <filesystem>
#include <system_error>

#include "reports/report_text.h"

namespace halvero {

std::string ReportFileStem(const std::string& case_path, ReportKind kind) {
  std::string stem = std::filesystem::path(case_path).stem().string();
  if (stem.empty() || stem[0] == '.') stem = "halvero";
  return stem + (kind == ReportKind::kSummary ? "-summary" : "-detailed");
}

PrintJob MakeReportJob(const CaseFile& c, ReportKind kind,
                       const std::string& case_path, const std::string& dir) {
  PrintJob job;
  const bool summary = kind == ReportKind::kSummary;
  job.bytes = summary ? SummaryReport(c) : DetailedReport(c);
  const std::string stem = ReportFileStem(case_path, kind);
  job.title = summary ? kSummaryTitle : kCompleteTitle;
  if (!case_path.empty()) {
    job.case_name = stem.substr(0, stem.rfind('-'));
    job.title += " - " + job.case_name;
  }
  std::error_code ec;
  std::filesystem::path base = std::filesystem::path(dir.empty() ? "." : dir);
  std::filesystem::path absolute = std::filesystem::absolute(base, ec);
  if (!ec) base = absolute.lexically_normal();
  job.file_base = (base / stem).string();
  return job;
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
