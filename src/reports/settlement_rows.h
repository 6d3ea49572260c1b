// Every figure of a settlement proposal in one list: its name for the
// machines (the JSON member and the CSV row of `halvero settle`), its line
// on the printed page and its row on the SETTLEMENT screen, with the label
// each gives it. JSON and CSV give the figures in the list's order; the
// page and the screen put each where its line or row says. A new figure is
// one entry here, and SettlementRowsTest says when two share a place.
#ifndef HALVERO_REPORTS_SETTLEMENT_ROWS_H_
#define HALVERO_REPORTS_SETTLEMENT_ROWS_H_

#include <functional>
#include <span>
#include <string>
#include <vector>

#include "model/settlement.h"

namespace halvero {

struct SettlementRow {
  // The JSON member, dotted where it nests ("his_gets",
  // "monthly.his.income"); "" for a row only the screen shows.
  std::string name;
  // The figure; empty for the payer, whose cell is the payment's direction
  // and whose value for the machines is "HIS", "HERS" or none.
  std::function<double(const Settlement&)> amount;
  // Lines count from 1, the first below the proposals' names; 0: the page
  // leaves the figure out.
  int page_line = 0;
  std::string page_label;
  // Rows 2 to 24 of the screen; 0: the screen leaves it out.
  int screen_row = 0;
  std::string screen_label;
  // The screen shows it in the payment's colours.
  bool payment = false;
};

const std::vector<SettlementRow>& SettlementRows();

// The page's headings between the figures; a line that holds neither a
// figure nor a heading is empty.
struct SettlementHeading {
  int page_line;
  const char* text;
};
std::span<const SettlementHeading> SettlementHeadings();

// The last line of the figures on the page.
int SettlementPageLines();

// A proposal's cell for the row, on the page and on the screen: the figure
// in the program's 13-character money field, or the payment's direction
// right-aligned in the same width.
std::string SettlementCell(const SettlementRow& row, const Settlement& s);

// The CSV row's label: the name without "monthly." and with "_" for ".".
std::string SettlementCsvLabel(const SettlementRow& row);

// "HIS", "HERS", or nullptr when nobody pays.
const char* PayerName(const Settlement& s);

}  // namespace halvero

#endif  // HALVERO_REPORTS_SETTLEMENT_ROWS_H_
