#include "reports/report_text.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

#include "console/printer_text.h"
#include "model/money.h"
#include "model/shipped_packs_test_support.h"
#include "model/tax_packs.h"
#include "reports/report_test_support.h"

namespace halvero {
namespace {

const std::vector<std::string> kEmptySummary = {
    "",
    "                              HALVERO Financial Summary",
    "",
    "",
    "                                  CHILDREN'S EXPENSES",
    "",
    "                                  Annual      Monthly",
    "Food                                0.00         0.00",
    "Housing                             0.00         0.00",
    "Clothes                             0.00         0.00",
    "Allowance                           0.00         0.00",
    "School Expenses                     0.00         0.00",
    "Tuition                             0.00         0.00",
    "Medical/Dental                      0.00         0.00",
    "Miscellaneous                       0.00         0.00",
    "       Children's Expenses          0.00         0.00",
    "",
    "",
    "                                  NET ASSETS/DEBITS",
    "",
    "                                    Common          His         Hers",
    "Real Estate                           0.00         0.00         0.00",
    "Stocks & Bonds                        0.00         0.00         0.00",
    "Pensions & Annuities                  0.00         0.00         0.00",
    "Deposits/IRA's/Checking               0.00         0.00         0.00",
    "Furniture/Jewelry                     0.00         0.00         0.00",
    "Cars/Boats/Planes                     0.00         0.00         0.00",
    "Other Investments                     0.00         0.00         0.00",
    "Mortgages                             0.00         0.00         0.00",
    "Loans Outstanding                     0.00         0.00         0.00",
    "Credit Card Debt                      0.00         0.00         0.00",
    "Other Debts                           0.00         0.00         0.00",
    "     Net Worth                        0.00         0.00         0.00",
    "",
    "",
    "                        FINANCIALS (Income vs Expenses)",
    "",
    "                                         HIS                      HERS",
    "                                Annual      Monthly       Annual      "
    "Monthly",
    "Salary & Other Income             0.00         0.00         0.00         "
    "0.00",
    "Alimony                           0.00         0.00         0.00         "
    "0.00",
    "Child Support                     0.00         0.00         0.00         "
    "0.00",
    "Federal Income Tax                0.00         0.00         0.00         "
    "0.00",
    "State/Local Income Tax            0.00         0.00         0.00         "
    "0.00",
    "Social Security-FICA              0.00         0.00         0.00         "
    "0.00",
    "Real Estate/Other Tax             0.00         0.00         0.00         "
    "0.00",
    "Mortgage or Rent                  0.00         0.00         0.00         "
    "0.00",
    "Telephone                         0.00         0.00         0.00         "
    "0.00",
    "Insurance Payments                0.00         0.00         0.00         "
    "0.00",
    "Electric/Gas Utilities            0.00         0.00         0.00         "
    "0.00",
    "House Maintenance                 0.00         0.00         0.00         "
    "0.00",
    "Auto Fuel & Repair                0.00         0.00         0.00         "
    "0.00",
    "Food                              0.00         0.00         0.00         "
    "0.00",
    "Kids' Clothing                    0.00         0.00         0.00         "
    "0.00",
    "Kids' Activities                  0.00         0.00         0.00         "
    "0.00",
    "Medical                           0.00         0.00         0.00         "
    "0.00",
    "Personal Clothing                 0.00         0.00         0.00         "
    "0.00",
    "Personal Allowance                0.00         0.00         0.00         "
    "0.00",
    "Miscellaneous Expenses            0.00         0.00         0.00         "
    "0.00",
    "     Balance Remaining            0.00         0.00         0.00         "
    "0.00",
};

const std::string kDeductablesLine =
    "                        DEDUCTABLES for  TAX YEAR             0";

// Compares line by line, so a failure names the first line that differs.
void ExpectLines(const std::vector<std::string>& actual,
                 const std::vector<std::string>& expected) {
  for (std::size_t i = 0; i < std::min(actual.size(), expected.size()); ++i) {
    ASSERT_EQ(actual[i], expected[i]) << "printer line " << i + 1;
  }
  ASSERT_EQ(actual.size(), expected.size());
}

std::vector<std::string> Slice(const std::vector<std::string>& lines,
                               std::size_t from, std::size_t count) {
  return {lines.begin() + static_cast<long>(from),
          lines.begin() + static_cast<long>(from + count)};
}

std::size_t IndexOf(const std::vector<std::string>& lines,
                    const std::string& line) {
  auto it = std::find(lines.begin(), lines.end(), line);
  return static_cast<std::size_t>(it - lines.begin());
}

void SetChildrenWork(CaseFile& c, int row, int line, double annual,
                     const std::string& label = "") {
  c.children_labels(row, line) = label;
  c.children_table(row, kAnnual, line) = annual;
  c.children_table(row, kMonthly, line) = MonthlyFromAnnual(annual);
}

void SetFinancialsWork(CaseFile& c, int row, int line, double his_annual,
                       double hers_annual) {
  c.financials_table(row, kHis, kAnnual, line) = his_annual;
  c.financials_table(row, kHis, kMonthly, line) = MonthlyFromAnnual(his_annual);
  c.financials_table(row, kHers, kAnnual, line) = hers_annual;
  c.financials_table(row, kHers, kMonthly, line) =
      MonthlyFromAnnual(hers_annual);
}

TEST(AmountFieldTest, SameAsTheGeneralFormat) {
  std::vector<double> amounts = {
      0,         -0.0,        0.004,     -0.004,    0.005,         -0.005,
      1.005,     83.33,       -1234.5,   999.995,   9999999.99,    -9999999.99,
      -10000000, 99999999.99, 100000000, 123456789, -123456789.01, 1e14,
      9.9e14,    1e15,        1e300,     -1e300,    std::nan(""),  INFINITY};
  double x = 0.01;
  for (int i = 0; i < 2000; ++i) {
    amounts.push_back(x);
    amounts.push_back(-x);
    x = x * 1.0173 + 0.37;
  }
  for (double a : amounts) {
    EXPECT_EQ(AmountField(a), FormatUsing(kFmt13, a)) << a;
  }
}

TEST(SummaryReportTest, EmptyCaseIsSixtyLinesAndAFormFeed) {
  const std::string bytes = SummaryReport(EmptyCase());
  std::vector<std::string> expected = kEmptySummary;
  expected.push_back("\f");
  ExpectLines(PrinterLines(bytes), expected);
  // Every line ends CR LF: no bare line feed, no text after the last one.
  EXPECT_EQ(bytes.substr(bytes.size() - 3), "\f\r\n");
  EXPECT_EQ(std::count(bytes.begin(), bytes.end(), '\n'),
            std::count(bytes.begin(), bytes.end(), '\r'));
}

TEST(SummaryReportTest, DetailedReportOfEmptyCaseGoesStraightToDeductions) {
  const std::vector<std::string> lines =
      PrinterLines(DetailedReport(EmptyCase()));
  std::vector<std::string> head = kEmptySummary;
  head[1] = "                              HALVERO Financial Complete";
  head.push_back("\f");
  ExpectLines(Slice(lines, 0, 61), head);
  // No worksheets and no second form feed: the deductions follow at once.
  EXPECT_EQ(lines[61], "");
  EXPECT_EQ(lines[62], "");
  EXPECT_EQ(lines[63], kDeductablesLine);
  EXPECT_EQ(lines.back(), "\f");
  EXPECT_EQ(std::count(lines.begin(), lines.end(), "\f"), 2);
}

TEST(SummaryReportTest, SampleCaseMatchesGoldenText) {
  const std::string text = PrinterTextForPeople(SummaryReport(SampleCase()));
  const std::string golden = GoldenText("sample-summary.txt", text);
  ExpectLines(PrinterLines(golden), PrinterLines(text));
  EXPECT_EQ(text, golden);
}

TEST(DetailedReportTest, SampleCaseMatchesGoldenText) {
  const CaseFile sample = SampleCase();
  const CaseFile before = sample;
  const std::string text = PrinterTextForPeople(DetailedReport(sample));
  const std::string golden = GoldenText("sample-detailed.txt", text);
  EXPECT_EQ(text, golden);
  EXPECT_EQ(sample, before);
}

TEST(DetailedReportTest, OneWorkLineTotalsInSinglePrecision) {
  CaseFile c = EmptyCase();
  SetChildrenWork(c, 1, 1, 1000.00, "Groceries");
  const std::vector<std::string> lines = PrinterLines(DetailedReport(c));
  const std::size_t at = IndexOf(
      lines, "                        Worksheets for CHILDREN'S EXPENSES");
  ASSERT_LT(at, lines.size());
  ExpectLines(Slice(lines, at + 1, 4),
              {"", "    Food                              Annual      Monthly",
               "Groceries                           1,000.00        83.33",
               "    TOTALS                            999.96        83.33"});
}

TEST(DetailedReportTest, TwentyLargeMonthlyAmountsSumInSinglePrecision) {
  CaseFile c = EmptyCase();
  for (int line = 1; line <= kWorkLines; ++line) {
    c.children_table(2, kMonthly, line) = 99999.99;
    c.children_table(2, kAnnual, line) = AnnualFromMonthly(99999.99);
  }
  const std::vector<std::string> lines = PrinterLines(DetailedReport(c));
  // Exact sums would be 23,999,997.60 and 1,999,999.80.
  EXPECT_NE(
      IndexOf(lines,
              "    TOTALS                     23,999,998.00 1,999,999.88"),
      lines.size());
}

TEST(DetailedReportTest, LongFieldsPushTheRestOfTheLineOn) {
  CaseFile c = EmptyCase();
  // A WORK label reaching column 32 sends its amounts to the next line.
  SetChildrenWork(c, 2, 1, 120.00, std::string(31, 'L') + "X");
  // "Salary & Other Income" from column 5 passes column 24.
  SetFinancialsWork(c, 1, 1, 1200.00, 0);
  // Above 99,999,999.99 the field shows "%" and shifts what follows.
  c.assets_table(1, kCommon, kDataLine) = 123456789.00;
  const std::vector<std::string> lines = PrinterLines(DetailedReport(c));

  EXPECT_EQ(
      lines[21],
      "Real Estate                  %123,456,789.00         0.00         0.00");
  std::size_t at = IndexOf(lines, std::string(31, 'L') + "X");
  ASSERT_LT(at, lines.size());
  EXPECT_EQ(lines[at + 1],
            "                                      120.00        10.00");
  at = IndexOf(lines, "    Salary & Other Income");
  ASSERT_LT(at, lines.size());
  ExpectLines(Slice(lines, at + 1, 3),
              {"                                ------- HIS -------       "
               "------- HERS ------",
               "                                Annual      Monthly       "
               "Annual      Monthly",
               "                              1,200.00       100.00         "
               "0.00         0.00"});
}

TEST(DetailedReportTest, TaxTablesNeverOpenedPrintZeroes) {
  const std::vector<std::string> lines =
      PrinterLines(DetailedReport(EmptyCase()));
  const std::size_t at = IndexOf(
      lines,
      "FEDERAL          Rate(%)   Under($)  Rate(%)   Under($)  Rate(%)   "
      "Deduction");
  ASSERT_LT(at, lines.size());
  ExpectLines(
      Slice(lines, at - 1, 7),
      {"                 -- Lowest Tier ---  -- Middle Tier ---  Highest   "
       "Standard",
       "FEDERAL          Rate(%)   Under($)  Rate(%)   Under($)  Rate(%)   "
       "Deduction",
       " 1 Single           0.00       0.00     0.00       0.00     0.00       "
       "0.00",
       " 2 Joint            0.00       0.00     0.00       0.00     0.00       "
       "0.00",
       " 3 Separate         0.00       0.00     0.00       0.00     0.00       "
       "0.00",
       " 4 Head Household   0.00       0.00     0.00       0.00     0.00       "
       "0.00",
       "     Dependent Deduction                0.00"});
  // The LOCAL block's amount per dependant is three characters wider.
  EXPECT_EQ(lines[lines.size() - 2],
            "     Dependent Deduction                   0.00");
}

struct PlanCase {
  const char* what;
  std::vector<std::pair<int, int>> children;    // row, WORK lines
  std::vector<std::pair<int, int>> financials;  // row, WORK lines
  std::vector<int> children_marks;              // rows starting a page
  std::vector<int> financials_marks;
  double lines;
  bool deductions_on_new_page;
};

TEST(DetailedReportTest, PagePlan) {
  const PlanCase cases[] = {
      {"children 1-3 full: 26, 49, then row 3 on a new page",
       {{1, 20}, {2, 20}, {3, 20}},
       {},
       {3},
       {},
       23 + 3 + 3,  // then a heading after each of the other sections
       true},
      {"no WORK lines", {}, {}, {}, {}, 3, false},
      {"last block on a new page, 6 lines: deductions follow",
       {},
       {{1, 20}, {2, 20}, {3, 6}},
       {},
       {3},
       10,
       false},
      {"last block on a new page, 7 lines: a new page",
       {},
       {{1, 20}, {2, 20}, {3, 7}},
       {},
       {3},
       11,
       true},
      {"two sections: headings counted between them",
       {{8, 1}},
       {{20, 1}},
       {},
       {},
       3 + 4 + 3 + 3 + 5,
       true},
  };
  for (const PlanCase& pc : cases) {
    SCOPED_TRACE(pc.what);
    CaseFile c = EmptyCase();
    for (auto [row, n] : pc.children) {
      for (int line = 1; line <= n; ++line) SetChildrenWork(c, row, line, 12);
    }
    for (auto [row, n] : pc.financials) {
      // Only the last line non-zero: the lines before it still print.
      SetFinancialsWork(c, row, n, 0, 24);
    }
    const PagePlan plan = PlanPages(c);
    EXPECT_EQ(plan.lines, pc.lines);
    for (int r = 1; r < kChildrenRows; ++r) {
      const bool marked =
          std::count(pc.children_marks.begin(), pc.children_marks.end(), r) > 0;
      EXPECT_EQ(plan.children_mark[r], marked ? 1 : 0) << "children row " << r;
    }
    for (int r = 1; r < kFinancialsRows; ++r) {
      const bool marked = std::count(pc.financials_marks.begin(),
                                     pc.financials_marks.end(), r) > 0;
      EXPECT_EQ(plan.financials_mark[r], marked ? 1 : 0)
          << "financials row " << r;
    }

    const std::vector<std::string> lines = PrinterLines(DetailedReport(c));
    // Form feeds: after the summary, one per marked row, maybe one before
    // the deductions, one at the end.
    const long feeds = std::count(lines.begin(), lines.end(), "\f");
    EXPECT_EQ(feeds, 2 +
                         static_cast<long>(pc.children_marks.size() +
                                           pc.financials_marks.size()) +
                         (pc.deductions_on_new_page ? 1 : 0));
    const std::size_t deductions = IndexOf(lines, kDeductablesLine);
    ASSERT_LT(deductions, lines.size());
    // With no worksheets the summary's own form feed stands there.
    EXPECT_EQ(lines[deductions - 3] == "\f",
              pc.deductions_on_new_page ||
                  (pc.children.empty() && pc.financials.empty()));
    for (int r : pc.children_marks) {
      const std::string heading =
          ("    " + c.children_labels(r, kDataLine) + std::string(38, ' '))
              .substr(0, 38) +
          "Annual      Monthly";
      const std::size_t block = IndexOf(lines, heading);
      ASSERT_LT(block, lines.size());
      EXPECT_EQ(lines[block - 2], "\f");
    }
  }
}

TEST(DetailedReportTest, WorkLinesUpToTheLastNonZeroOneEvenWithStaleCounts) {
  CaseFile c = EmptyCase();
  SetChildrenWork(c, 1, 5, 60.00, "Fifth");
  c.children_labels(1, 2) = "Second, no amount";
  c.children_labels(1, 6) = "Sixth, label only";
  c.children_labels(2, 1) = "Label only row";
  c.children_work_lines(1) = 0;  // counts as the case carries them are ignored
  const std::vector<std::string> lines = PrinterLines(DetailedReport(c));
  const std::size_t at = IndexOf(
      lines, "Fifth                                  60.00         5.00");
  ASSERT_LT(at, lines.size());
  EXPECT_EQ(lines[at - 3],
            "Second, no amount                       0.00         0.00");
  EXPECT_EQ(lines[at + 1],
            "    TOTALS                             60.00         5.00");
  EXPECT_EQ(IndexOf(lines, "Sixth, label only"), lines.size());
  EXPECT_EQ(std::count_if(lines.begin(), lines.end(),
                          [](const std::string& l) {
                            return l.find("Label only row") !=
                                       std::string::npos ||
                                   l.find("    Housing") == 0;
                          }),
            0);
}

TEST(DetailedReportTest, EveryLineFitsTheCarriageAndEndsCrLf) {
  const std::string bytes = DetailedReport(FullCase());
  for (const std::string& line : PrinterLines(bytes)) {
    EXPECT_LE(line.size(), 80u) << line;
    EXPECT_EQ(line.find('\n'), std::string::npos) << line;
  }
  EXPECT_EQ(std::count(bytes.begin(), bytes.end(), '\n'),
            std::count(bytes.begin(), bytes.end(), '\r'));
}

}  // namespace
}  // namespace halvero

namespace halvero {
namespace {

// Under a year pack only the FEDERAL block changes, line for line.
TEST(DetailedReportTest, AYearPackPrintsItsFederalBlock) {
  const TaxPacks& packs = ShippedTaxPacks();
  CaseFile c = SampleCase();
  c.deductions_table(1, kHis) = 2026;
  const std::vector<std::string> tables = PrinterLines(DetailedReport(c));
  const std::vector<std::string> law =
      PrinterLines(DetailedReport(c, PackForCase(packs, c)));
  ASSERT_EQ(law.size(), tables.size());
  const auto first = std::find(tables.begin(), tables.end(),
                               std::string("                 -- Lowest Tier ---"
                                           "  -- Middle Tier ---  Highest   "
                                           "Standard")) -
                     tables.begin();
  const std::vector<std::string> block = {
      "                   ------------- Upper limit of each tier ($) -----  "
      "Standard",
      "FEDERAL 2026 law     Tier 1  Tier 2  Tier 3  Tier 4  Tier 5  Tier 6 "
      "Deduction",
      " 1 Single            12,400  50,400 105,700 201,775 256,225 640,600 "
      "16,100.00",
      " 2 Joint             24,800 100,800 211,400 403,550 512,450 768,700 "
      "32,200.00",
      " 3 Separate          12,400  50,400 105,700 201,775 256,225 384,350 "
      "16,100.00",
      " 4 Head Household    17,700  67,450 105,700 201,750 256,200 640,600 "
      "24,150.00",
      " Rate(%) per tier     10.00   12.00   22.00   24.00   32.00   35.00 "
      "    37.00",
  };
  for (std::size_t i = 0; i < law.size(); ++i) {
    const std::size_t at = i - static_cast<std::size_t>(first);
    if (i >= static_cast<std::size_t>(first) && at < block.size()) {
      EXPECT_EQ(law[i], block[at]) << i;
    } else {
      EXPECT_EQ(law[i], tables[i]) << i;
    }
  }
}

// With the parties' estimates, their taxes follow the tables, each part
// that either party has on a line of its own; the tables stay as they were.
TEST(DetailedReportTest, EstimatesUnderAYearPackFollowTheTables) {
  const TaxPacks& packs = ShippedTaxPacks();
  CaseFile c = SampleCase();
  c.deductions_table(1, kHis) = 2025;
  const TaxPack* pack = PackForCase(packs, c);
  ASSERT_NE(pack, nullptr);
  const ByParty<PartyEstimate> e =
      EstimateCaseParties(c, CaseAdditions{}, pack, StatePacks{});
  const std::vector<std::string> plain = PrinterLines(DetailedReport(c, pack));
  const std::vector<std::string> lines =
      PrinterLines(DetailedReport(c, pack, &e));
  ASSERT_GT(lines.size(), plain.size());
  const auto at = [](double dollars) { return AmountField(dollars); };
  // A label, then the amounts from columns 45 and 60.
  const auto line = [&](std::string label, double his, double hers) {
    label.resize(44, ' ');
    return label + at(his) + "  " + at(hers);
  };
  const std::vector<std::string> expected = {
      "",
      " ESTIMATED TAXES, a year                              HIS           "
      "HERS",
      line(" Federal Income Taxes", e.his.FederalAnnual(),
           e.hers.FederalAnnual()),
      line(" State/Loc Income Taxes", e.his.StateLocalAnnual(),
           e.hers.StateLocalAnnual()),
      line(" Social Security-FICA", *e.his.FicaAnnual(), *e.hers.FicaAnnual()),
      // Rev. Proc. 2024-40, three children, head of household: 8,046
      // less 21.06 % of what HERS's earned income and AGI of 30,504 pass
      // 23,350 by (7,154): 8,046 - 1,506.63 = 6,539.37.
      line("   incl. earned income credit",
           static_cast<double>(e.his.pack->eitc) / 100,
           static_cast<double>(e.hers.pack->eitc) / 100),
      "",
  };
  // The plain report's lines, then these before its last form feed.
  for (std::size_t i = 0; i + 1 < plain.size(); ++i) {
    EXPECT_EQ(lines[i], plain[i]) << i;
  }
  const std::size_t from = plain.size() - 1;
  for (std::size_t i = 0; i < expected.size(); ++i) {
    EXPECT_EQ(lines[from + i], expected[i]) << i;
  }
  EXPECT_EQ(e.hers.pack->eitc, 6539'37);
  EXPECT_EQ(e.his.pack->eitc, 0);  // Single, no child, 62,376
}

}  // namespace
}  // namespace halvero
