#include "workscreens/tax_tables_work_screen.h"

#include <algorithm>
#include <string>
#include <string_view>

#include "console/colours.h"
#include "model/carried_taxes.h"
#include "model/default_tax_tables.h"
#include "model/money.h"
#include "model/pack_estimate.h"
#include "model/screen_geometry.h"
#include "model/tax_estimate.h"
#include "model/tax_packs.h"
#include "model/tax_table_rows.h"
#include "widgets/message_box.h"
#include "workscreens/pack_block.h"
#include "workscreens/work_screen_frame.h"

namespace halvero {
namespace {

constexpr std::string_view kGoToDeductionsKey = "[F5] GO TO DEDUCTIONS";
constexpr std::string_view kEstimateKey = "[F7]  ESTIMATE TAXES ";
constexpr std::string_view kHelpNote1 = "  Press [F1] for further ";
constexpr std::string_view kHelpNote2 = " details on TAX Tables 3 ";
constexpr std::string_view kTitle =
    "              ******* TAX TABLES *******          No Itemize ";
// Both 81 characters: the last blank runs into the next row.
constexpr std::string_view kTierHeader =
    "                    ---Lowest Tier--    ---Middle Tier--    Highest    "
    "Standard  ";
constexpr std::string_view kUnitHeader =
    "                    Rate(%) Up to($)    Rate(%) Up to($)    Rate(%)   "
    "Deduction  ";
constexpr std::string_view kBlockHeaders[kJurisdictions] = {
    " No.    'FEDERAL'  ", " No.    'STATE'    ", " No.    'LOCAL'    "};
constexpr std::string_view kCompleteOnly = "   Complete only   ";
constexpr std::string_view kHighlightedItems = " highlighted items ";

constexpr std::string_view kEstimateTitle =
    "  ESTIMATED TAXES             --------- HIS --------    -------- HERS ----"
    "----- ";
constexpr std::string_view kEstimateHeader =
    "                                Annual       Monthly       Annual       "
    "Monthly ";
constexpr std::string_view kRefundNote = " A refund is carried as income";
constexpr int kBlockHeaderWidth = 19;
constexpr int kLastFreeRow = 23;  // row 24 holds the F7 key
constexpr int kBeyondRow = 20;
constexpr std::string_view kBeyondMessage[] = {
    " These taxes are beyond what a case can hold:   ",
    " nothing is carried.        Press any key . . . ",
};

// The deduction per dependant is in table column 2, whatever the column.
constexpr int kPerDependantCursorColumn =
    kTaxTablesGrid.columns[kPerDependantColumn - 1];

int TableRowOf(int screen_row) { return kTaxTablesGrid.line_at(screen_row); }

// Table column v (1-6) of cursor column C(v), 0 for none.
int TableColumnOf(int cursor_column) {
  return ColumnIndexAt(kTaxTablesGrid, cursor_column) + 1;
}

bool IsPartyStatus(const DeductionsTable& d, double status) {
  return d(kFilingStatusLine, kHis) == status ||
         d(kFilingStatusLine, kHers) == status;
}

// The year pack of the case's TAX YEAR; then the FEDERAL block (table rows
// 1-5) shows the pack and takes no entries.
const TaxPack* PackOf(const Shared& s) {
  return PackForCase(s.tax_packs, s.case_file);
}

// The state packs of the parties' tax states, in a pack year.
struct StateLaws {
  const StatePack* his = nullptr;
  const StatePack* hers = nullptr;
  // Then nobody estimates with the case's STATE table: it shows the law.
  bool Both() const { return his != nullptr && hers != nullptr; }
};

StateLaws StateLawsOf(const Shared& s) {
  const TaxPack* pack = PackOf(s);
  return {StatePackFor(s.state_packs, s.additions.tax_state(kHis), pack),
          StatePackFor(s.state_packs, s.additions.tax_state(kHers), pack)};
}

// A row of a block that shows a year's law and takes no entries.
bool InPackBlock(const Shared& s, int table_row) {
  if (table_row < 1) return false;
  const int block = JurisdictionOfRow(table_row);
  return (block == kFederal && PackOf(s) != nullptr) ||
         (block == kState && StateLawsOf(s).Both());
}

void DrawPackBlock(Console& con, const TaxPack& pack,
                   const DeductionsTable& d) {
  std::string heading = " " + PackHeadingName(pack);
  heading.resize(kBlockHeaderWidth, ' ');
  con.WriteAt(6, 1, kBlack, kCyan, heading + PackTierHeadings() + " Standard");
  for (int status = 1; status <= kFilingStatuses; ++status) {
    con.WriteAt(kTaxTablesGrid.row_of_line(TaxTableRow(kFederal, status)),
                kPackBlockColumn,
                IsPartyStatus(d, status) ? kLightCyan : kLightGrey, kBlue,
                PackRowValues(pack, status));
  }
  const int rate_row = kTaxTablesGrid.row_of_line(PerDependantRow(kFederal));
  con.WriteAt(rate_row, 1, kLightCyan, kBlue,
              std::string(kPackRateLabel) + " " + PackRowValues(pack, 0));
}

void DrawStateLawBlock(Console& con, const StateLaws& laws,
                       const DeductionsTable& d) {
  std::string heading = " " + StateLawHeading(*laws.his, *laws.hers);
  heading.resize(kBlockHeaderWidth, ' ');
  const int header_row = 6 + 6 * kState;
  con.WriteAt(header_row, 1, kBlack, kCyan, heading);
  const StatePack* shown[2] = {laws.his, laws.hers};
  const int count = laws.his->state == laws.hers->state ? 1 : 2;
  for (int i = 0; i < count; ++i) {
    con.WriteAt(header_row, kStateLawColumns[i], kBlack, kCyan,
                StateLawTitles(*shown[i]));
    for (int status = 1; status <= kFilingStatuses; ++status) {
      con.WriteAt(kTaxTablesGrid.row_of_line(TaxTableRow(kState, status)),
                  kStateLawColumns[i],
                  IsPartyStatus(d, status) ? kLightCyan : kLightGrey, kBlue,
                  StateLawValues(*shown[i], status));
    }
  }
  const int dependant_row = kTaxTablesGrid.row_of_line(PerDependantRow(kState));
  con.WriteAt(dependant_row, 1, kLightCyan, kBlue, Blanks(kStateLawColumns[1]));
  con.WriteAt(dependant_row, 1, kLightCyan, kBlue, " Per dependant");
  for (int i = 0; i < count; ++i) {
    con.WriteAt(dependant_row, kStateLawColumns[i], kLightCyan, kBlue,
                shown[i]->state + " " + StateLawDependant(*shown[i]));
  }
}

// One party's state has a pack, the other's not: the table stays the
// other's, and says whose law the first is.
void DrawStateLawNote(Console& con, const StateLaws& laws) {
  const int party = laws.his != nullptr ? kHis : kHers;
  const StatePack& law = party == kHis ? *laws.his : *laws.hers;
  const std::string note = std::string(party == kHis ? "HIS" : "HERS") + ": " +
                           law.state + " " + std::to_string(law.year) +
                           " law; " + (party == kHis ? "HERS" : "HIS") +
                           ": this table";
  con.WriteAt(6 + 6 * kState, kStateLawColumns[0], kBlack, kCyan, note);
}

void Draw(Shared& s) {
  Console& con = s.console;
  const TaxRateTable& t = s.case_file.tax_rate_table;
  const DeductionsTable& d = s.case_file.deductions_table;
  const TaxPack* pack = PackOf(s);
  con.SetColours(kNormalColours);
  con.ClearScreen();
  DrawKeyBar(con, kGoToDeductionsKey, {kBlack, kCyan});
  BlankRow(con, 1, kBlack, kBlack);
  BlankRow(con, 2, kBlack, kBlack);
  BlankRow(con, 24, kBlack, kBlack);
  con.WriteAt(24, 39, kWhite, kRed, kEstimateKey);
  con.WriteAt(1, 1, kLightGreen, kRed, kHelpNote1);
  con.WriteAt(2, 1, kLightGreen, kRed, kHelpNote2);
  con.WriteAt(3, 20, kBlack, kCyan, kTitle);
  con.WriteAt(4, 1, kBlack, kCyan, kTierHeader);
  con.WriteAt(5, 1, kBlack, kCyan, kUnitHeader);
  for (int j = 0; j < kJurisdictions; ++j) {
    con.WriteAt(6 + 6 * j, 1, kBlack, kCyan, kBlockHeaders[j]);
  }
  con.WriteAt(3, 1, kLightCyan, kBlue, kCompleteOnly);
  con.WriteAt(4, 1, kLightCyan, kBlue, kHighlightedItems);
  for (int k = 1; k <= kTaxRowsPerBlock; ++k) {
    const bool lit = k == kPerDependantInBlock || IsPartyStatus(d, k);
    for (int j = 0; j < kJurisdictions; ++j) {
      con.WriteAt(kTaxTablesGrid.row_of_line(TaxTableRow(j, k)), 1,
                  lit ? kLightCyan : kLightGrey, kBlue, kTaxRowNames[k].screen);
    }
  }
  for (int row = 1; row <= kTaxTableRows; ++row) {
    if (InPackBlock(s, row)) continue;
    const int k = PlaceInBlock(row);
    const bool per_dependant = IsPerDependantRow(row);
    const int fg =
        per_dependant || IsPartyStatus(d, k) ? kLightCyan : kLightGrey;
    const int screen_row = kTaxTablesGrid.row_of_line(row);
    if (per_dependant) {
      con.WriteAt(screen_row, 28, fg, kBlue,
                  FormatUsing(kFmt9, t(row, kPerDependantColumn)));
      continue;
    }
    for (int tier = 0; tier < 3; ++tier) {
      const int column = 20 + 20 * tier;
      con.WriteAt(screen_row, column + 1, fg, kBlue,
                  FormatUsing(kFmt5, t(row, 2 * tier + 1)));
      con.WriteAt(screen_row, column + 8, fg, kBlue,
                  FormatUsing(kFmt9, t(row, 2 * tier + 2)));
    }
  }
  if (pack != nullptr) DrawPackBlock(con, *pack, d);
  const StateLaws laws = StateLawsOf(s);
  if (laws.Both()) {
    DrawStateLawBlock(con, laws, d);
  } else if (laws.his != nullptr || laws.hers != nullptr) {
    DrawStateLawNote(con, laws);
  }
}

void Store(Shared& s) {
  TaxRateTable& t = s.case_file.tax_rate_table;
  const ParsedAmount parsed = ParseAmount(std::string_view(s.entry_text));
  const int row = TableRowOf(s.screen_state(kCursorRow));
  const int v = TableColumnOf(s.screen_state(kWorkColumn));
  if (row == 0 || v == 0 || InPackBlock(s, row)) return;
  auto limited = [&](int limit) {
    return parsed.integer_length > limit ? 0.0 : parsed.amount;
  };
  if (IsPerDependantRow(row)) {
    // Only column 2 of these rows means anything (column 6 of the FEDERAL
    // one holds TablesLoadedFlag), whichever column the cursor is in.
    t(row, kPerDependantColumn) = limited(5);
  } else if (v % 2 == 1) {
    t(row, v) = limited(2);
  } else {
    t(row, v) = limited(5);
  }
}

void DrawTaxRow(Console& con, int row, std::string_view label,
                double his_annual, double his_monthly, double hers_annual,
                double hers_monthly,
                std::string_view hers_annual_format = kFmt13) {
  con.WriteAt(row, 1, kWhite, kRed, label);
  con.WriteAt(row, 26, kWhite, kRed, FormatUsing(kFmt13, his_annual));
  con.WriteAt(row, 40, kWhite, kRed, FormatUsing(kFmt13, his_monthly));
  con.WriteAt(row, 53, kWhite, kRed,
              FormatUsing(hers_annual_format, hers_annual));
  con.WriteAt(row, 67, kWhite, kRed, FormatUsing(kFmt13, hers_monthly));
}

// The lines DrawEstimateBox adds below Social Security-FICA.
int DrawPackParts(Console& con, int row, const PartyEstimate& his,
                  const PartyEstimate& hers) {
  int drawn = 0;
  for (const EstimatePart& part : EstimateParts()) {
    const Cents a = part.annual(his), b = part.annual(hers);
    if (a == 0 && b == 0) continue;
    const auto monthly = [](Cents c) {
      return MonthlyTaxFromAnnualCents(static_cast<double>(c));
    };
    con.WriteAt(row + drawn, 20, kWhite, kRed, Blanks(80));
    DrawTaxRow(con, row + drawn, part.label, static_cast<double>(a) / 100,
               monthly(a), static_cast<double>(b) / 100, monthly(b));
    ++drawn;
  }
  return drawn;
}

bool HasRefund(const PartyEstimate& e) {
  return e.FederalMonthly() < 0 || e.StateLocalMonthly() < 0;
}

void DrawEstimateBox(Console& con, const PartyEstimate& his,
                     const PartyEstimate& hers) {
  const bool fica = his.pack.has_value();
  int last_row = fica ? 14 : 13;
  for (int row = 10; row <= last_row; ++row) {
    con.WriteAt(row, 20, kWhite, kRed, Blanks(80));
  }
  con.WriteAt(10, 1, kWhite, kRed, kEstimateTitle);
  con.WriteAt(11, 1, kWhite, kRed, kEstimateHeader);
  DrawTaxRow(con, 12, kEstimateFederalLabel, his.FederalAnnual(),
             his.FederalMonthly(), hers.FederalAnnual(), hers.FederalMonthly(),
             kFmt13Plain);
  DrawTaxRow(con, 13, kEstimateStateLocalLabel, his.StateLocalAnnual(),
             his.StateLocalMonthly(), hers.StateLocalAnnual(),
             hers.StateLocalMonthly());
  if (fica) {
    DrawTaxRow(con, 14, kEstimateFicaLabel, *his.FicaAnnual(),
               *his.FicaMonthly(), *hers.FicaAnnual(), *hers.FicaMonthly());
    last_row += DrawPackParts(con, last_row + 1, his, hers);
  }
  DrawCarryQuestion(con, kBlack, kLightGrey, last_row + 1);
  if (HasRefund(his) || HasRefund(hers)) {
    // Below the question, or in its last blank line when every part is
    // shown and row 24 holds the F7 key.
    const int note_row = std::min(last_row + 5, kLastFreeRow);
    con.WriteAt(note_row, 20, kBlack, kLightGrey, kRefundNote);
  }
}

// F7: the estimate of both parties in a box over the tables, and on Y their
// taxes into "Federal Income Tax" and "State/Local Income Tax" (and, under a
// year pack, "Social Security-FICA").
void EstimateAndCarry(Shared& s) {
  CaseFile& c = s.case_file;
  const TaxPack* pack = PackOf(s);
  const PartyEstimate his =
      EstimateCaseParty(c, s.additions, kHis, pack, s.state_packs);
  const PartyEstimate hers =
      EstimateCaseParty(c, s.additions, kHers, pack, s.state_packs);
  DrawEstimateBox(s.console, his, hers);
  const bool yes = WaitYesNo(s, [&] {
    Draw(s);
    DrawEstimateBox(s.console, his, hers);
  });
  if (yes && !(CarryFits(his) && CarryFits(hers))) {
    ShowMessageBox(s.console, kBeyondRow, kBeyondMessage);
    Draw(s);
    return;
  }
  if (yes) {
    CarryEstimate(c, s.additions, kHis, his);
    CarryEstimate(c, s.additions, kHers, hers);
  }
}

}  // namespace

void TaxTablesWorkScreen(Shared& s) {
  PointerHidden hidden(s.console);
  if (s.screen_status == kStatusLeaveWork) {
    EstimateAndCarry(s);
    s.console.SetColours(kNormalColours);
    return;
  }
  LoadTaxTablesIfDue(s.case_file);
  if (s.screen_status == kStatusDraw) {
    Draw(s);
  } else {
    Store(s);
  }
  s.console.SetColours(kNormalColours);
  const int row = TableRowOf(s.screen_state(kCursorRow));
  s.screen_status = row != 0 && IsPerDependantRow(row) && !InPackBlock(s, row)
                        ? kPerDependantCursorColumn
                        : s.screen_state(kWorkColumn);
}

}  // namespace halvero
