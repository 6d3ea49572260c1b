#include "reports/settlement_rows.h"

#include <algorithm>
#include <cmath>

#include "reports/report_text.h"
#include "reports/settlement_text.h"

namespace halvero {
namespace {

template <double Settlement::*Field>
double Figure(const Settlement& s) {
  return s.*Field;
}

// One party's month, figure by figure: the page prints all seven under the
// party's heading; the screen, with 23 rows for everything, shows HERS's
// alimony and child support only as HIS's mirror and folds the two taxes
// into one row of its own.
struct MonthFigure {
  const char* key;
  double MonthlyFigures::*field;
  const char* page_label;
  const char* screen_label;  // after "HIS " or "HERS "
  int his_row, hers_row;
};
constexpr MonthFigure kMonth[] = {
    {"income", &MonthlyFigures::income, "Salary & Other Income",
     "monthly income", 13, 14},
    {"alimony", &MonthlyFigures::alimony, "Alimony", "alimony", 15, 0},
    {"child_support", &MonthlyFigures::child_support, "Child Support",
     "child support", 16, 0},
    {"taxes", &MonthlyFigures::taxes, "Income taxes", "", 0, 0},
    {"fica", &MonthlyFigures::fica, "Social Security-FICA", "", 0, 0},
    {"other_expenses", &MonthlyFigures::other_expenses, "Other expenses",
     "other expenses", 19, 20},
    {"balance", &MonthlyFigures::balance, "Balance Remaining",
     "Balance Remaining", 21, 22},
};
constexpr int kTaxesAndFicaRow[] = {17, 18};  // HIS, HERS

struct Party {
  const char* name;  // "HIS"
  const char* key;   // "his"
  MonthlyFigures Settlement::*month;
  int first_page_line;  // below the party's heading
};
constexpr Party kParties[] = {{"HIS", "his", &Settlement::his_month, 21},
                              {"HERS", "hers", &Settlement::hers_month, 29}};

constexpr SettlementHeading kHeadings[] = {
    {3, "NET WORTH"},
    {9, "COMMON AT THE TARGET SHARE"},
    {13, "EQUALIZATION PAYMENT"},
    {19, "MONTHLY"},
    {20, "HIS"},
    {28, "HERS"},
};

std::vector<SettlementRow> MakeRows() {
  std::vector<SettlementRow> rows = {
      {"target", Figure<&Settlement::target>, 1, "Target share for HIS (%)", 2,
       "Target share for HIS (%)"},
      {"common", Figure<&Settlement::common>, 4, "  Common", 3,
       "Net Worth: Common"},
      {"his", Figure<&Settlement::his>, 5, "  His", 4, "Net Worth: His"},
      {"hers", Figure<&Settlement::hers>, 6, "  Hers", 5, "Net Worth: Hers"},
      {"total", Figure<&Settlement::total>, 7, "  Total", 6,
       "Net Worth: Total"},
      {"his_gets", Figure<&Settlement::his_gets>, 10, "  To HIS", 7,
       "Common to HIS"},
      {"hers_gets", Figure<&Settlement::hers_gets>, 11, "  To HERS", 8,
       "Common to HERS"},
      // What the payer pays; the sign is the payer's business.
      {"payment", [](const Settlement& s) { return std::fabs(s.payment); }, 15,
       "  Payment", 10, "Payment", true},
      {"payer", nullptr, 14, "  Who pays whom", 9, "Who pays whom", true},
      // Signed for the machines: negative when HERS pays.
      {"payment_his_to_hers", Figure<&Settlement::payment>, 0, "", 0, ""},
      {"his_after", Figure<&Settlement::his_after>, 16,
       "  HIS holds after payment", 11, "HIS holds after payment"},
      {"hers_after", Figure<&Settlement::hers_after>, 17,
       "  HERS holds after payment", 12, "HERS holds after payment"},
  };
  for (std::size_t p = 0; p < std::size(kParties); ++p) {
    const Party& party = kParties[p];
    for (std::size_t i = 0; i < std::size(kMonth); ++i) {
      const MonthFigure& f = kMonth[i];
      const int screen_row = p == 0 ? f.his_row : f.hers_row;
      rows.push_back({std::string("monthly.") + party.key + "." + f.key,
                      [&party, &f](const Settlement& s) {
                        return (s.*party.month).*f.field;
                      },
                      party.first_page_line + static_cast<int>(i),
                      std::string("  ") + f.page_label, screen_row,
                      screen_row == 0
                          ? ""
                          : std::string(party.name) + " " + f.screen_label});
    }
    rows.push_back({"",
                    [&party](const Settlement& s) {
                      return (s.*party.month).taxes + (s.*party.month).fica;
                    },
                    0, "", kTaxesAndFicaRow[p],
                    std::string(party.name) + " taxes & FICA"});
  }
  // Children's expenses are the household's, beside both parties.
  rows.push_back({"monthly.children", Figure<&Settlement::children>, 37,
                  "Children's expenses", 23, "Children's expenses"});
  rows.push_back({"balancing_alimony", Figure<&Settlement::balancing_alimony>,
                  38, "Alimony to balance", 24, "Alimony to even, tax as is"});
  return rows;
}

}  // namespace

const std::vector<SettlementRow>& SettlementRows() {
  static const std::vector<SettlementRow> rows = MakeRows();
  return rows;
}

std::span<const SettlementHeading> SettlementHeadings() { return kHeadings; }

int SettlementPageLines() {
  int last = 0;
  for (const SettlementRow& row : SettlementRows()) {
    last = std::max(last, row.page_line);
  }
  for (const SettlementHeading& h : kHeadings) {
    last = std::max(last, h.page_line);
  }
  return last;
}

std::string SettlementCell(const SettlementRow& row, const Settlement& s) {
  if (!row.amount) return SettlementNameField(PaymentDirection(s));
  return AmountField(row.amount(s));
}

std::string SettlementCsvLabel(const SettlementRow& row) {
  constexpr std::string_view kMonthly = "monthly.";
  std::string label = row.name;
  if (label.starts_with(kMonthly)) label.erase(0, kMonthly.size());
  std::replace(label.begin(), label.end(), '.', '_');
  return label;
}

const char* PayerName(const Settlement& s) {
  switch (s.payer()) {
    case Payer::kHis:
      return "HIS";
    case Payer::kHers:
      return "HERS";
    case Payer::kNobody:
      break;
  }
  return nullptr;
}

}  // namespace halvero
