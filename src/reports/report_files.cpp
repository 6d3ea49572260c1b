#include "reports/report_files.h"

#include "console/file_service.h"
#include "reports/report_text.h"

namespace halvero {

std::string ReportFileStem(const std::string& case_path, ReportKind kind) {
  std::string stem = PathStem(case_path);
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
  job.file_base = JoinPaths(AbsolutePath(dir.empty() ? "." : dir), stem);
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
