// CPU time to build the detailed report of a case with every WORK line of
// every row filled: the printer text, and the PDF made from it. (The main()
// of the benchmark program is in keystroke_bench.cpp.)
#include <benchmark/benchmark.h>

#include <string>

#include "console/pdf_report.h"
#include "reports/report_test_support.h"
#include "reports/report_text.h"

namespace halvero {
namespace {

void BM_DetailedReportText(benchmark::State& state) {
  const CaseFile c = FullCase();
  for (auto _ : state) {
    std::string text = DetailedReport(c);
    benchmark::DoNotOptimize(text);
  }
}
BENCHMARK(BM_DetailedReportText)->Unit(benchmark::kMicrosecond);

void BM_DetailedReportPdf(benchmark::State& state) {
  const std::string text = DetailedReport(FullCase());
  std::string pdf, err;
  PdfInfo info;
  info.title = "HALVERO Financial Complete";
  info.creator = "bench";
  for (auto _ : state) {
    if (!PdfFromPrinterText(text, info, &pdf, &err)) {
      state.SkipWithError(err.c_str());
      break;
    }
    benchmark::DoNotOptimize(pdf);
  }
  state.counters["pages"] = static_cast<double>(PrinterPages(text).size());
  state.counters["pdf_bytes"] = static_cast<double>(pdf.size());
}
BENCHMARK(BM_DetailedReportPdf)->Unit(benchmark::kMillisecond);

}  // namespace
}  // namespace halvero
