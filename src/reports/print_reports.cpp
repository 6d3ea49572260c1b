#include "reports/print_reports.h"

#include <memory>
#include <string>
#include <string_view>

#include "console/colours.h"
#include "console/printer_sink.h"
#include "model/case_additions.h"
#include "model/pack_estimate.h"
#include "reports/report_files.h"
#include "widgets/error_screen.h"
#include "widgets/popup_menu.h"

namespace halvero {
namespace {

constexpr std::string_view kPrintMenuLines[] = {
    "     PRINT-OUTS AVAILABLE     ",
    " **************************** ",
    " SUMMARY REPORT- 1 page ",
    " DETAILED REPORT ",
    " EXIT TO PROGRAM ",
};
constexpr int kChoiceSummary = 3;
constexpr int kChoiceDetailed = 4;

constexpr MenuSpec kPrintMenu{
    .lines = kPrintMenuLines,
    .top = 3,
    .left = 5,
    .right = 37,
    .frame = {kRed, kRed},
    .item = {kWhite, kRed},
    .highlight = {kBlack, kLightGrey},
    .first_item = kChoiceSummary,
    .letter = {kYellow, kRed},
    .highlighted_letter = {kBlinking + kBlack, kLightGrey},
    .pointer_x = 130};

constexpr char kWrittenTo[] = "Report in ";
constexpr char kSentTo[] = "Report sent to ";
constexpr char kNotPrinted[] = "Report not printed: ";

void ShowPrintMenu(Shared& s) { PopupMenu(s, kPopupPrintMenu, kPrintMenu); }

}  // namespace

const MenuSpec& PrintMenuSpec() { return kPrintMenu; }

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
