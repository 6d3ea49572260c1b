#include "reports/report_text.h"

#include <cmath>
#include <cstddef>
#include <string>
#include <string_view>

#include "console/printer_text.h"
#include "model/deduction_lines.h"
#include "model/money.h"
#include "model/tax_table_rows.h"
#include "workscreens/pack_block.h"

namespace halvero {
namespace {

// Text fields: a backslash, blanks, a backslash.
const std::string kChildrenLabelField = "\\" + std::string(25, ' ') + "\\";
const std::string kAssetsLabelField = "\\" + std::string(27, ' ') + "\\";
const std::string kFinancialsLabelField = "\\" + std::string(23, ' ') + "\\";

constexpr char kChildrenHeading[] = "CHILDREN'S EXPENSES";
constexpr char kChildrenColumns[] = "   Annual      Monthly";
constexpr char kAssetsHeading[] = "NET ASSETS/DEBITS";
constexpr char kAssetsColumns[] = "   Common          His         Hers";
constexpr char kFinancialsHeading[] = "FINANCIALS (Income vs Expenses)";
constexpr char kFinancialsParties[] = "    HIS                      HERS";
constexpr char kFinancialsColumns[] =
    "         Annual      Monthly       Annual      Monthly";

constexpr char kChildrenWorksheets[] = "Worksheets for CHILDREN'S EXPENSES";
constexpr char kAssetsWorksheets[] = "Worksheets for NET ASSETS/DEBITS";
constexpr char kFinancialsWorksheets[] = "Worksheets for FINANCIALS ";
constexpr char kChildrenWorkColumns[] = "Annual      Monthly";
constexpr char kAssetsWorkColumns[] = "Common          His         Hers";
constexpr char kFinancialsWorkParties[] =
    "         ------- HIS -------       ------- HERS ------";
constexpr char kTotals[] = "TOTALS      ";

constexpr char kDeductablesFor[] = "DEDUCTABLES for ";
constexpr char kDeductionParties[] = "            HIS            HERS";
constexpr char kTaxTablesTitle[] = " Tax Tables ";
constexpr char kTierLine[] =
    "                 -- Lowest Tier ---  -- Middle Tier ---  Highest   "
    "Standard";
constexpr const char* kTaxBlockHeadings[3] = {
    "FEDERAL          Rate(%)   Under($)  Rate(%)   Under($)  Rate(%)   "
    "Deduction",
    "STATE            Rate(%)   Under($)  Rate(%)   Under($)  Rate(%)   "
    "Deduction",
    "LOCAL            Rate(%)   Under($)  Rate(%)   Under($)  Rate(%)   "
    "Deduction",
};
// Over the tiers of a year pack's FEDERAL block (columns 20-67).
constexpr char kPackTierRule[] =
    "------------- Upper limit of each tier ($) -----";

// A worksheet block's heading lines and TOTALS line around its WORK lines.
constexpr int kBlockExtraLines = 3;
constexpr int kFinancialsBlockExtraLines = 4;
constexpr int kSectionHeadingLines = 3;
constexpr int kPageWorksheetLines = 60;
// A plan ending above this leaves no room for the deductions on its page.
constexpr int kDeductionsRoom = 10;
constexpr char kEstimateHeading[] = " ESTIMATED TAXES, a year";

struct WorkLinesInUse {
  int children[kChildrenRows] = {};
  int assets[kAssetsRows] = {};
  int financials[kFinancialsRows] = {};
};

WorkLinesInUse CountWorkLines(const CaseFile& c) {
  WorkLinesInUse n;
  for (int r = 1; r < kChildrenRows; ++r)
    n.children[r] = ChildrenLinesInUse(c, r);
  for (int r = 1; r < kAssetsRows; ++r) n.assets[r] = AssetsLinesInUse(c, r);
  for (int r = 1; r < kFinancialsRows; ++r) {
    n.financials[r] = FinancialsLinesInUse(c, r);
  }
  return n;
}

// One section of the plan: a block that would pass the page's last
// worksheet line starts the next page.
void PlanSection(const int* counts, int rows, int extra, int* marks,
                 double& p) {
  for (int r = 1; r <= rows; ++r) {
    marks[r] = 0;
    if (counts[r] > 0) {
      p += counts[r] + extra;
      if (p > kPageWorksheetLines) {
        marks[r] = 1;
        p = counts[r] + extra;
      }
    }
  }
}

PagePlan Plan(const WorkLinesInUse& n) {
  PagePlan plan;
  double p = kSectionHeadingLines;
  PlanSection(n.children, kChildrenRows - 1, kBlockExtraLines,
              plan.children_mark, p);
  if (p != kSectionHeadingLines) p += kSectionHeadingLines;
  PlanSection(n.assets, kAssetsRows - 1, kBlockExtraLines, plan.assets_mark, p);
  if (p != kSectionHeadingLines) p += kSectionHeadingLines;
  PlanSection(n.financials, kFinancialsRows - 1, kFinancialsBlockExtraLines,
              plan.financials_mark, p);
  plan.lines = p;
  return plan;
}

bool AnyInUse(const int* counts, int rows) {
  for (int r = 1; r <= rows; ++r) {
    if (counts[r] > 0) return true;
  }
  return false;
}

// Sums of a worksheet block are kept in single precision, line by line.
void Accumulate(float& sum, double amount) {
  sum = static_cast<float>(sum + amount);
}

void Amount(PrinterText& p, double amount) { p.Write(AmountField(amount)); }

void SummaryTables(const CaseFile& c, std::string_view title, PrinterText& p) {
  p.WriteLine();
  p.Tab(31);
  p.WriteLine(title);
  p.WriteLine();
  p.WriteLine();

  p.Tab(35);
  p.WriteLine(kChildrenHeading);
  p.WriteLine();
  p.Tab(32);
  p.WriteLine(kChildrenColumns);
  for (int r = 1; r <= kChildrenRows; ++r) {
    p.Write(FormatUsing(kChildrenLabelField, c.children_labels(r, kDataLine)));
    Amount(p, c.children_table(r, kAnnual, kDataLine));
    Amount(p, c.children_table(r, kMonthly, kDataLine));
    p.WriteLine();
  }
  p.WriteLine();
  p.WriteLine();

  p.Tab(35);
  p.WriteLine(kAssetsHeading);
  p.WriteLine();
  p.Tab(34);
  p.WriteLine(kAssetsColumns);
  for (int r = 1; r <= kAssetsRows; ++r) {
    p.Write(FormatUsing(kAssetsLabelField, c.assets_labels(r, kDataLine)));
    for (int owner = kCommon; owner <= kHersOwner; ++owner) {
      Amount(p, c.assets_table(r, owner, kDataLine));
    }
    p.WriteLine();
  }
  p.WriteLine();
  p.WriteLine();

  p.Tab(25);
  p.WriteLine(kFinancialsHeading);
  p.WriteLine();
  p.Tab(38);
  p.WriteLine(kFinancialsParties);
  p.Tab(24);
  p.WriteLine(kFinancialsColumns);
  for (int r = 1; r <= kFinancialsRows; ++r) {
    p.Write(
        FormatUsing(kFinancialsLabelField, c.financials_labels(r, kDataLine)));
    for (int party = kHis; party <= kHers; ++party) {
      Amount(p, c.financials_table(r, party, kAnnual, kDataLine));
      Amount(p, c.financials_table(r, party, kMonthly, kDataLine));
    }
    p.WriteLine();
  }
}

void ChildrenWorksheets(const CaseFile& c, const WorkLinesInUse& n,
                        const PagePlan& plan, PrinterText& p) {
  p.WriteLine();
  p.WriteLine();
  p.Tab(25);
  p.WriteLine(kChildrenWorksheets);
  for (int r = 1; r < kChildrenRows; ++r) {
    if (plan.children_mark[r] == 1) p.FormFeed();
    if (n.children[r] == 0) continue;
    p.WriteLine();
    p.Tab(5);
    p.Write(c.children_labels(r, kDataLine));
    p.Tab(39);
    p.WriteLine(kChildrenWorkColumns);
    float monthly = 0;
    for (int line = 1; line <= n.children[r]; ++line) {
      p.Write(c.children_labels(r, line));
      p.Tab(32);
      Amount(p, c.children_table(r, kAnnual, line));
      Amount(p, c.children_table(r, kMonthly, line));
      p.WriteLine();
      Accumulate(monthly, c.children_table(r, kMonthly, line));
    }
    p.Tab(5);
    p.Write(kTotals);
    p.Tab(32);
    Amount(p, AnnualFromMonthly(monthly));
    Amount(p, monthly);
    p.WriteLine();
  }
}

void AssetsWorksheets(const CaseFile& c, const WorkLinesInUse& n,
                      const PagePlan& plan, PrinterText& p) {
  if (plan.assets_mark[1] == 1) p.FormFeed();
  p.WriteLine();
  p.WriteLine();
  p.Tab(25);
  p.WriteLine(kAssetsWorksheets);
  for (int r = 1; r < kAssetsRows; ++r) {
    if (r > 1 && plan.assets_mark[r] == 1) p.FormFeed();
    if (n.assets[r] == 0) continue;
    p.WriteLine();
    p.Tab(5);
    p.Write(c.assets_labels(r, kDataLine));
    p.Tab(45);
    p.WriteLine(kAssetsWorkColumns);
    float sums[kHersOwner + 1] = {};
    for (int line = 1; line <= n.assets[r]; ++line) {
      p.Write(c.assets_labels(r, line));
      p.Tab(40);
      for (int owner = kCommon; owner <= kHersOwner; ++owner) {
        Amount(p, c.assets_table(r, owner, line));
        Accumulate(sums[owner], c.assets_table(r, owner, line));
      }
      p.WriteLine();
    }
    p.Tab(5);
    p.Write(kTotals);
    p.Tab(40);
    for (int owner = kCommon; owner <= kHersOwner; ++owner) {
      Amount(p, sums[owner]);
    }
    p.WriteLine();
  }
}

void FinancialsWorksheets(const CaseFile& c, const WorkLinesInUse& n,
                          const PagePlan& plan, PrinterText& p) {
  if (plan.financials_mark[1] == 1) p.FormFeed();
  p.WriteLine();
  p.WriteLine();
  p.Tab(32);
  p.WriteLine(kFinancialsWorksheets);
  for (int r = 1; r < kFinancialsRows; ++r) {
    if (r > 1 && plan.financials_mark[r] == 1) p.FormFeed();
    if (n.financials[r] == 0) continue;
    p.WriteLine();
    p.Tab(5);
    p.Write(c.financials_labels(r, kDataLine));
    p.Tab(24);
    p.WriteLine(kFinancialsWorkParties);
    p.Tab(24);
    p.WriteLine(kFinancialsColumns);
    float monthly[kHers + 1] = {};
    for (int line = 1; line <= n.financials[r]; ++line) {
      p.Write(FormatUsing(kFinancialsLabelField, c.financials_labels(r, line)));
      for (int party = kHis; party <= kHers; ++party) {
        Amount(p, c.financials_table(r, party, kAnnual, line));
        Amount(p, c.financials_table(r, party, kMonthly, line));
        Accumulate(monthly[party],
                   c.financials_table(r, party, kMonthly, line));
      }
      p.WriteLine();
    }
    p.Tab(5);
    p.Write(kTotals);
    p.Tab(26);
    for (int party = kHis; party <= kHers; ++party) {
      Amount(p, AnnualFromMonthly(monthly[party]));
      Amount(p, monthly[party]);
    }
    p.WriteLine();
  }
}

// The year pack's FEDERAL block, as many lines as the table's.
void PackFederalBlock(const TaxPack& pack, PrinterText& p) {
  const std::string indent(kPackBlockColumn - 1, ' ');
  p.WriteLine(indent + kPackTierRule + "  Standard");
  std::string heading = PackHeadingName(pack);
  heading.resize(kPackBlockColumn - 1, ' ');
  p.WriteLine(heading + PackTierHeadings() + " Deduction");
  for (int status = 1; status <= kFilingStatuses; ++status) {
    p.WriteLine(std::string(kTaxRowNames[status].report) + " " +
                PackRowValues(pack, status));
  }
  p.WriteLine(std::string(kPackRateLabel) + " " + PackRowValues(pack, 0));
}

// Lines EstimateLines prints.
int EstimateLineCount(const ByParty<PartyEstimate>& e) {
  int count = 4 + (e.his.FicaAnnual() ? 1 : 0);
  for (const EstimatePart& part : EstimateParts()) {
    if (part.annual(e.his) != 0 || part.annual(e.hers) != 0) ++count;
  }
  return count;
}

// The taxes F7 would carry, a year each, and the parts of them only some
// cases have.
void EstimateLines(const ByParty<PartyEstimate>& e, PrinterText& p) {
  p.WriteLine();
  p.Write(kEstimateHeading);
  p.Tab(55);
  p.Write("HIS");
  p.Tab(69);
  p.WriteLine("HERS");
  const auto line = [&p](std::string_view label, double his, double hers) {
    p.Write(label);
    p.Tab(45);
    Amount(p, his);
    p.Tab(60);
    Amount(p, hers);
    p.WriteLine();
  };
  line(kEstimateFederalLabel, e.his.FederalAnnual(), e.hers.FederalAnnual());
  line(kEstimateStateLocalLabel, e.his.StateLocalAnnual(),
       e.hers.StateLocalAnnual());
  if (e.his.FicaAnnual()) {
    line(kEstimateFicaLabel, *e.his.FicaAnnual(), *e.hers.FicaAnnual());
  }
  for (const EstimatePart& part : EstimateParts()) {
    const Cents his = part.annual(e.his), hers = part.annual(e.hers);
    if (his == 0 && hers == 0) continue;
    line(part.label, static_cast<double>(his) / 100,
         static_cast<double>(hers) / 100);
  }
  p.WriteLine();
}

void DeductionsAndTaxTables(const CaseFile& c, const TaxPack* federal_pack,
                            PrinterText& p) {
  const DeductionsTable& d = c.deductions_table;
  p.WriteLine();
  p.WriteLine();
  p.Tab(25);
  p.Write(kDeductablesFor);
  p.Write(kDeductionLines[kTaxYearLine].report);
  p.Tab(60);
  p.WriteLine(FormatUsing(kFmt4, d(kTaxYearLine, kHis)));
  p.Tab(40);
  p.WriteLine(kDeductionParties);
  for (int line = kFilingStatusLine; line <= kOtherDependantsLine; ++line) {
    p.Write(kDeductionLines[line].report);
    p.Tab(50);
    p.Write(FormatUsing(kFmt4, d(line, kHis)));
    p.Tab(65);
    p.WriteLine(FormatUsing(kFmt4, d(line, kHers)));
  }
  p.WriteLine();
  for (int line = kFirstItemizedLine; line <= kLastItemizedLine; ++line) {
    p.Write(kDeductionLines[line].report);
    p.Tab(45);
    Amount(p, d(line, kHis));
    p.Tab(60);
    Amount(p, d(line, kHers));
    p.WriteLine();
  }

  p.WriteLine();
  p.WriteLine();
  p.Tab(32);
  p.WriteLine(kTaxTablesTitle);
  p.WriteLine();
  const TaxRateTable& t = c.tax_rate_table;
  for (int block = 0; block < kJurisdictions; ++block) {
    if (block > 0) p.WriteLine();
    if (block == 0 && federal_pack != nullptr) {
      PackFederalBlock(*federal_pack, p);
      continue;
    }
    p.WriteLine(kTierLine);
    p.WriteLine(kTaxBlockHeadings[block]);
    for (int status = 1; status <= kFilingStatuses; ++status) {
      const int row = TaxTableRow(block, status);
      p.Write(kTaxRowNames[status].report);
      p.Tab(20);
      p.Write(FormatUsing(kFmt5, t(row, 1)));
      p.Tab(26);
      p.Write(FormatUsing(kFmt10, t(row, 2)));
      p.Tab(40);
      p.Write(FormatUsing(kFmt5, t(row, 3)));
      p.Tab(46);
      p.Write(FormatUsing(kFmt10, t(row, 4)));
      p.Tab(60);
      p.Write(FormatUsing(kFmt5, t(row, 5)));
      p.Tab(66);
      p.WriteLine(FormatUsing(kFmt10, t(row, 6)));
    }
    p.Write(kTaxRowNames[kPerDependantInBlock].report);
    p.Tab(35);
    // The LOCAL block's amount per dependant has the wider field.
    p.WriteLine(FormatUsing(block == kLocal ? kFmt13 : kFmt10,
                            t(PerDependantRow(block), kPerDependantColumn)));
  }
}

}  // namespace

std::string AmountField(double amount) {
  const double cents = std::round(std::fabs(amount) * 100);
  // Beyond whole cents in 64 bits (or not a number): the general rule.
  if (!(cents < 1e15)) return FormatUsing(kFmt13, amount);
  auto n = static_cast<long long>(cents);
  char buf[32];
  char* const end = buf + sizeof buf;
  char* p = end;
  *--p = static_cast<char>('0' + n % 10);
  n /= 10;
  *--p = static_cast<char>('0' + n % 10);
  n /= 10;
  *--p = '.';
  int digits = 0;
  do {
    if (digits > 0 && digits % 3 == 0) *--p = ',';
    *--p = static_cast<char>('0' + n % 10);
    n /= 10;
    ++digits;
  } while (n > 0);
  if (amount < 0 && cents != 0) *--p = '-';
  constexpr std::ptrdiff_t kWhole = 10;  // "##,###,###"
  const std::ptrdiff_t whole = end - p - 3;
  std::string field;
  if (whole <= kWhole) {
    field.assign(static_cast<std::size_t>(kWhole - whole), ' ');
  } else {
    field = "%";
  }
  field.append(p, end);
  return field;
}

std::string SummaryReport(const CaseFile& c) {
  PrinterText p;
  SummaryTables(c, kSummaryTitle, p);
  p.FormFeed();
  return p.Take();
}

PagePlan PlanPages(const CaseFile& c) { return Plan(CountWorkLines(c)); }

std::string DetailedReport(const CaseFile& c, const TaxPack* federal_pack,
                           const ByParty<PartyEstimate>* estimates) {
  const WorkLinesInUse n = CountWorkLines(c);
  const PagePlan plan = Plan(n);
  PrinterText p;
  p.Reserve(1 << 16);
  SummaryTables(c, kCompleteTitle, p);
  p.FormFeed();
  if (AnyInUse(n.children, kChildrenRows - 1)) {
    ChildrenWorksheets(c, n, plan, p);
  }
  if (AnyInUse(n.assets, kAssetsRows - 1)) AssetsWorksheets(c, n, plan, p);
  if (AnyInUse(n.financials, kFinancialsRows - 1)) {
    FinancialsWorksheets(c, n, plan, p);
  }
  const bool estimated = federal_pack != nullptr && estimates != nullptr;
  const int estimate_lines = estimated ? EstimateLineCount(*estimates) : 0;
  if (plan.lines > kDeductionsRoom - estimate_lines) p.FormFeed();
  DeductionsAndTaxTables(c, federal_pack, p);
  if (estimated) EstimateLines(*estimates, p);
  p.FormFeed();
  return p.Take();
}

}  // namespace halvero
