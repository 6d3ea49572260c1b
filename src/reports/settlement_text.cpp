#include "reports/settlement_text.h"

#include <algorithm>
#include <cstring>
#include <string_view>
#include <vector>

#include "console/cp437.h"
#include "console/printer_text.h"
#include "reports/report_text.h"
#include "reports/settlement_rows.h"
#include "reports/support_text.h"

namespace halvero {

std::string SettlementNameField(std::string_view text) {
  std::string field(text.substr(0, kSettlementNameWidth));
  field.insert(0, kSettlementNameWidth - field.size(), ' ');
  return field;
}

namespace {

constexpr int kColumnAt[kSettlementColumns] = {28, 43, 58};

constexpr const char* kNotes[] = {
    "Alimony to balance: the monthly alimony HIS pays (negative: HERS pays)",
    "that leaves both households the same Balance Remaining, taxes held as",
    "they are.",
    "The target share is an assumption to negotiate. Values are before tax:",
    "a pension or a house is not worth its face value in cash.",
};

// The figures, line by line: a heading, a figure with one cell for each
// proposal, or an empty line.
void WriteFigures(std::span<const SettlementColumn> page, PrinterText& p) {
  std::vector<const char*> headings(SettlementPageLines() + 1, nullptr);
  for (const SettlementHeading& h : SettlementHeadings()) {
    headings[h.page_line] = h.text;
  }
  std::vector<const SettlementRow*> rows(headings.size(), nullptr);
  for (const SettlementRow& row : SettlementRows()) {
    if (row.page_line > 0) rows[row.page_line] = &row;
  }
  for (std::size_t line = 1; line < rows.size(); ++line) {
    if (headings[line] != nullptr) p.Write(headings[line]);
    if (const SettlementRow* row = rows[line]) {
      p.Write(row->page_label);
      for (std::size_t k = 0; k < page.size(); ++k) {
        p.Tab(kColumnAt[k]);
        p.Write(SettlementCell(*row, page[k].figures));
      }
    }
    p.WriteLine();
  }
}

void WritePage(std::span<const SettlementColumn> page, PrinterText& p) {
  const int title_length = static_cast<int>(std::strlen(kSettlementTitle));
  p.WriteLine();
  p.Tab((kPrinterColumns - title_length) / 2 + 1);
  p.WriteLine(kSettlementTitle);
  p.WriteLine();
  for (std::size_t k = 0; k < page.size(); ++k) {
    p.Tab(kColumnAt[k]);
    p.Write(SettlementNameField(page[k].name));
  }
  p.WriteLine();
  WriteFigures(page, p);
  p.WriteLine();
  for (const SettlementColumn& column : page) {
    p.WriteLine("  " + column.name.substr(0, kSettlementNameWidth) + ": " +
                PaymentSentence(column.figures));
  }
  for (const SettlementColumn& column : page) {
    if (!column.guideline) continue;
    const SupportResult& g = *column.guideline;
    p.WriteLine("  " + column.name.substr(0, kSettlementNameWidth) + ": " +
                g.state + " guideline support, as of today");
    const auto award = [&p](const char* what, const SupportAward& a) {
      p.WriteLine(std::string("    ") + what +
                  (a.guideline ? AwardSentence(a) : "no guideline"));
    };
    award("maintenance:   ", g.maintenance);
    award("child support: ", g.child_support);
  }
  for (const SettlementColumn& column : page) {
    const std::string parties = PartiesText(column.parties);
    if (parties.empty()) continue;
    p.WriteLine("  " + column.name.substr(0, kSettlementNameWidth) + ": " +
                Utf8ToCp437(parties).substr(0, kPrinterColumns - 18));
  }
  p.WriteLine();
  for (const char* note : kNotes) p.WriteLine(note);
  p.FormFeed();
}

}  // namespace

std::string SettlementReport(std::span<const SettlementColumn> columns) {
  PrinterText p;
  for (std::size_t first = 0; first < columns.size();
       first += kSettlementColumns) {
    const std::size_t n =
        std::min<std::size_t>(kSettlementColumns, columns.size() - first);
    WritePage(columns.subspan(first, n), p);
  }
  return p.Take();
}

}  // namespace halvero
