#include "reports/print_reports.h"

#include <memory>
#include <string>

#include "console/colours.h"
#include "console/printer_sink.h"
#include "model/case_additions.h"
#include "model/pack_estimate.h"
#include "reports/report_files.h"
#include "widgets/error_screen.h"
#include "widgets/popup_menu.h"

namespace halvero {
namespace {

constexpr const char* kPrintMenuLines[] = {
    "     PRINT-OUTS AVAILABLE     ",
    " **************************** ",
    " SUMMARY REPORT- 1 page ",
    " DETAILED REPORT ",
    " EXIT TO PROGRAM ",
};
constexpr int kPrintMenuGeometry[4] = {3, 5, 9, 37};
constexpr int kPrintMenuColours[8] = {
    kRed,
    kRed,
    kWhite,
    kRed,
    kBlack,
    kLightGrey,
    static_cast<int>(std::size(kPrintMenuLines)),
    3};
constexpr int kChoiceSummary = 3;
constexpr int kChoiceDetailed = 4;

constexpr char kWrittenTo[] = "Report in ";
constexpr char kSentTo[] = "Report sent to ";
constexpr char kNotPrinted[] = "Report not printed: ";

void ShowPrintMenu(Shared& s) {
  s.menu_text.Fill("");
  int line = 1;
  for (const char* text : kPrintMenuLines) s.menu_text(line++) = text;
  for (int i = 0; i < 4; ++i)
    s.menu_box_geometry(i + 1) = kPrintMenuGeometry[i];
  for (int i = 0; i < 8; ++i) s.menu_box_colours(i + 1) = kPrintMenuColours[i];
  PopupMenu(s, kPopupPrintMenu);
}

}  // namespace

void SendReport(Shared& s, const PrintJob& job) {
  std::unique_ptr<PrinterSink> sink = MakePrinterSink(s.printer, job);
  // A printer that keeps the program waiting lets go of it for a hot key or
  // a signal; the step is done again afterwards.
  sink->SetInterrupt(
      [&console = s.console] { return console.HotKeyOrEndWaiting(); });
  while (!sink->Done()) {
    // F3 and F9 pressed while printing act between two steps; so does a
    // signal that ends the program.
    s.console.ServiceHotKeys();
    const PrinterStatus status = sink->Step();
    if (status.ok()) continue;
    if (!ErrorScreen(s.console, status.code)) {
      sink->Abandon();
      s.status_line = kNotPrinted + status.message;
      return;
    }
  }
  s.status_line = (s.printer.empty() ? kWrittenTo : kSentTo) + sink->Where();
}

namespace {

void PrintReport(Shared& s, ReportKind kind) {
  const TaxPack* pack = PackForCase(s.tax_packs, s.case_file);
  const ByParty<PartyEstimate> estimates =
      EstimateCaseParties(s.case_file, s.additions, pack, s.state_packs);
  PrintJob job =
      MakeReportJob(s.case_file, pack, kind, s.case_path, "", &estimates);
  job.parties = PartiesText(s.additions.names);
  SendReport(s, job);
}

}  // namespace

void PrintReports(Shared& s) {
  ShowPrintMenu(s);
  const int choice = static_cast<int>(s.menu_choice);
  if (choice == kChoiceSummary) PrintReport(s, ReportKind::kSummary);
  if (choice == kChoiceDetailed) PrintReport(s, ReportKind::kDetailed);
  s.console.MouseShow();
}

}  // namespace halvero
