#include "model/pack_estimate.h"

#include <gtest/gtest.h>

#include <cmath>
#include <initializer_list>
#include <utility>
#include <vector>

#include "model/default_tax_tables.h"
#include "model/shipped_packs_test_support.h"
#include "model/tax_packs.h"

namespace halvero {
namespace {

struct Party {
  double status = 1, children = 0, others = 0, gross = 0;
  std::initializer_list<std::pair<int, double>> lines = {};
};

CaseFile CaseOf(int party, const Party& p) {
  CaseFile c;
  LoadDefaultTaxTables(c.tax_rate_table);
  DeductionsTable& d = c.deductions_table;
  d(kFilingStatusLine, party) = p.status;
  d(kChildrenLine, party) = p.children;
  d(kOtherDependantsLine, party) = p.others;
  for (const auto& [line, amount] : p.lines) d(line, party) = amount;
  c.financials_table(1, party, kAnnual, kDataLine) = p.gross;
  return c;
}

// Worked by hand from the year's figures; amounts in cents.
struct Worked {
  const char* what;
  int year;
  Party party;
  Cents agi, deduction;
  bool itemized;
  Cents taxable, bracket_tax, credits_allowed, credits_used, refund, federal,
      social_security, medicare;
};

const Worked kWorked[] = {
    {"2025 Single, standard deduction",
     2025,
     {1, 0, 0, 50000},
     5000000,
     1575000,
     false,
     3425000,
     387150,
     0,
     0,
     0,
     387150,
     310000,
     72500},
    {"2025 Head, 2 children: credits beyond the tax are partly refunded",
     2025,
     {4, 2, 0, 60000},
     6000000,
     2362500,
     false,
     3637500,
     402500,
     440000,
     402500,
     37500,
     -37500,
     372000,
     87000},
    {"2024 Single, itemized: taxes capped, miscellaneous not deductible",
     2024,
     {1,
      0,
      0,
      120000,
      {{6, 8000},
       {7, 4000},
       {8, 500},
       {9, 6000},
       {12, 1000},
       {14, 3000},
       {15, 7000}}},
     11300000,
     1700000,
     true,
     9600000,
     1617300,
     0,
     0,
     0,
     1617300,
     744000,
     174000},
    {"2025 Single, the taxes cap falls by 30 % of AGI above 500,000",
     2025,
     {1, 0, 0, 550000, {{6, 45000}}},
     55000000,
     2500000,
     true,
     52500000,
     15329725,
     0,
     0,
     0,
     15329725,
     1091820,
     1112500},
    {"2025 Single, the taxes cap stops at its floor; the top bracket",
     2025,
     {1, 0, 0, 700000, {{6, 45000}, {9, 10000}}},
     70000000,
     2000000,
     true,
     68000000,
     20862025,
     0,
     0,
     0,
     20862025,
     1091820,
     1465000},
    {"2025 Separate, half the cap from half the AGI",
     2025,
     {3, 0, 0, 280000, {{6, 30000}, {12, 10000}}},
     28000000,
     2100000,
     true,
     25900000,
     6019725,
     0,
     0,
     0,
     6019725,
     1091820,
     545500},
    {"2026 Joint, credits less 50 for each started 1,000 above 400,000",
     2026,
     {2, 3, 1, 430500},
     43050000,
     3220000,
     false,
     39830000,
     8078800,
     555000,
     555000,
     0,
     7523800,
     1143900,
     786675},
    {"2026 Joint, one cent above the start costs a whole step",
     2026,
     {2, 1, 0, 400000.01},
     40000001,
     3220000,
     false,
     36780001,
     7346800,
     215000,
     215000,
     0,
     7131800,
     1143900,
     715000},
    // The earned income credit, 34 % of 10,000, is refunded too.
    {"2025 Head, 1 child: refund up to 15 % of earnings above 2,500",
     2025,
     {4, 1, 0, 10000},
     1000000,
     2362500,
     false,
     0,
     0,
     220000,
     0,
     112500,
     -112500 - 340000,
     62000,
     14500},
    {"2025 Head, 2 children: refund up to 1,700 a child",
     2025,
     {4, 2, 0, 30000},
     3000000,
     2362500,
     false,
     637500,
     63750,
     440000,
     63750,
     340000,
     // Earned income credit 7,152 - 21.06 % of 6,650 = 5,751.51.
     -340000 - 575151,
     186000,
     43500},
    {"2024 Single, other dependants: no refund",
     2024,
     {1, 0, 2, 20000},
     2000000,
     1460000,
     false,
     540000,
     54000,
     100000,
     54000,
     0,
     0,
     124000,
     29000},
    {"2024 Single, at the wage base and the additional Medicare start",
     2024,
     {1, 0, 0, 200000},
     20000000,
     1460000,
     false,
     18540000,
     3753850,
     0,
     0,
     0,
     3753850,
     1045320,
     290000},
    {"2024 Separate, additional Medicare above 125,000",
     2024,
     {3, 0, 0, 150000},
     15000000,
     1460000,
     false,
     13540000,
     2553850,
     0,
     0,
     0,
     2553850,
     930000,
     240000},
    {"2025 status 0 is Single; an IRA lowers AGI; small itemizing loses",
     2025,
     {0, 0, 0, 40000, {{5, 2000}, {14, 20000}, {15, 5000}}},
     3500000,
     1575000,
     false,
     1925000,
     207150,
     0,
     0,
     0,
     207150,
     248000,
     58000},
    {"2025 half cents go up",
     2025,
     {1, 0, 0, 10},
     1000,
     1575000,
     false,
     0,
     0,
     0,
     0,
     0,
     // Earned income credit 7.65 % of 10.00 = 0.765, half up.
     -77,
     62,
     15},
    {"2025 a half cent of bracket tax goes up",
     2025,
     {1, 0, 0, 15750.05},
     1575005,
     1575000,
     false,
     5,
     1,
     0,
     0,
     0,
     // Earned income credit 649 - 7.65 % of 5,130.05 = 649 - 392.45.
     1 - 25655,
     97650,
     22838},
    {"2026 status 3.6 is Head; 1.7 children is one; -2 others none",
     2026,
     {3.6, 1.7, -2, 41850},
     4185000,
     2415000,
     false,
     1770000,
     177000,
     220000,
     177000,
     43000,
     // Earned income credit 4,427 - 15.98 % of 17,960 = 4,427 - 2,870.01.
     -43000 - 155699,
     259470,
     60683},
    {"2025 no income at all",
     2025,
     {2, 2, 1, 0},
     0,
     3150000,
     false,
     0,
     0,
     490000,
     0,
     0,
     0,
     0,
     0},
};

TEST(PackEstimateTest, HandWorkedCases) {
  for (const Worked& w : kWorked) {
    for (int party : {kHis, kHers}) {
      const TaxPack* pack = ShippedTaxPacks().ForYear(w.year);
      ASSERT_NE(pack, nullptr) << w.year;
      const PackEstimate e =
          EstimateUnderPack(CaseOf(party, w.party), party, *pack);
      SCOPED_TRACE(std::string(w.what) +
                   (party == kHis ? " (HIS)" : " (HERS)"));
      EXPECT_EQ(e.gross, CentsOf(w.party.gross));
      EXPECT_EQ(e.agi, w.agi);
      EXPECT_EQ(e.deduction, w.deduction);
      EXPECT_EQ(e.itemized, w.itemized);
      EXPECT_EQ(e.taxable, w.taxable);
      EXPECT_EQ(e.bracket_tax, w.bracket_tax);
      EXPECT_EQ(e.credits_allowed, w.credits_allowed);
      EXPECT_EQ(e.credits_used, w.credits_used);
      EXPECT_EQ(e.refund, w.refund);
      EXPECT_EQ(e.federal, w.federal);
      EXPECT_EQ(e.social_security, w.social_security);
      EXPECT_EQ(e.medicare, w.medicare);
      EXPECT_EQ(e.fica, w.social_security + w.medicare);
    }
  }
}

// The rules beyond the brackets, through the whole estimate, each for both
// parties, worked by hand from the year's figures (Pub 596, Form 2441,
// Schedule SE, Form 8995, the qualified dividends and capital gain tax
// worksheet, Form 8960). Amounts in cents.
struct WithFacts {
  const char* what;
  int year;
  Party party;
  PartyFacts facts;
  int status_used;
  Cents taxable, bracket_tax, care, credits_used, refund, eitc, niit, federal,
      fica, qbi, gains_tax;
  std::size_t notes;
};

FactsChild Child(int born, int nights, bool claimed) {
  return {born, nights, claimed};
}

PartyFacts Listed(std::vector<FactsChild> children, Cents child_care = 0,
                  int separated = 0) {
  PartyFacts f;
  f.children_listed = true;
  f.children = std::move(children);
  f.child_care = child_care;
  f.separated = separated;
  return f;
}

PartyFacts Kinds(Cents self_employment, Cents interest, Cents gains,
                 int born = 0) {
  PartyFacts f;
  f.self_employment = self_employment;
  f.interest_dividends = interest;
  f.qualified_dividends_gains = gains;
  f.born = born;
  return f;
}

TEST(PackEstimateTest, RulesBeyondTheBracketsHandWorked) {
  // Built here, not at namespace scope: its facts hold vectors.
  const WithFacts kWithFacts[] = {
      // 30,504 - 23,625 = 6,879 at 10 %; refundable child credit 15 % of
      // 28,004 = 4,200.60; earned income credit 8,046 - 21.06 % of 7,154.
      {"2025 Head, 3 children on line 3, 30,504",
       2025,
       {4, 3, 0, 30504},
       {},
       4,
       687900,
       68790,
       0,
       68790,
       420060,
       653937,
       0,
       -420060 - 653937,
       189125 + 44231,
       0,
       0,
       0},
      // No child lives with the party: Single, 60,000 - 16,100 = 43,900,
      // 1,240 + 12 % of 31,500; the child it claims still earns its credit.
      {"2026 Head refused; a child claimed but living elsewhere",
       2026,
       {4, 1, 0, 60000},
       Listed({Child(2016, 100, true)}),
       1,
       4390000,
       502000,
       0,
       220000,
       0,
       0,
       0,
       282000,
       372000 + 87000,
       0,
       0,
       1},
      // Line 3 says one for each, but the list gives the child to the other.
      {"2026 a child claimed twice: the list decides",
       2026,
       {1, 1, 0, 60000},
       Listed({Child(2016, 100, false)}),
       1,
       4390000,
       502000,
       0,
       0,
       0,
       0,
       0,
       502000,
       372000 + 87000,
       0,
       0,
       0},
      // Schedule SE 14,129.55, half 7,064.78; AGI 92,935.22; before the
      // deduction 77,185.22, 20 % of it 15,437.04 (below 20 % of the
      // 92,935.22 of business income); taxable 61,748.18: 1,192.50 + 4,386
      // + 22 % of 13,273.18.
      {"2025 self-employed alone, 100,000",
       2025,
       {1, 0, 0, 100000},
       Kinds(10000000, 0, 0),
       1,
       6174818,
       849860,
       0,
       0,
       0,
       0,
       0,
       849860,
       1412955,
       1543704,
       0,
       0},
      // Wages 200,000: Social Security on the base 168,600, Medicare 1.45 %
      // and 0.9 % of 92,350 above 200,000 together; SE: Medicare part only,
      // 2,678.15, half 1,339.08. Taxable 284,060.92 is above the QBI
      // threshold (left out, a note): 55,678.50 + 35 % of 40,335.92.
      {"2024 self-employed beside wages above the base",
       2024,
       {1, 0, 0, 300000},
       Kinds(10000000, 0, 0),
       1,
       28406092,
       6979607,
       0,
       0,
       0,
       0,
       0,
       6979607,
       1045320 + 290000 + 83115 + 267815,
       0,
       0,
       1},
      // Taxable 64,250 of which 20,000 qualified: 44,250 ordinary (1,192.50
      // + 12 % of 32,325), 4,100 at 0 %, 15,900 at 15 %.
      {"2025 qualified dividends across the 0/15 edge",
       2025,
       {1, 0, 0, 80000},
       Kinds(0, 0, 2000000),
       1,
       6425000,
       745650,
       0,
       0,
       0,
       0,
       0,
       745650,
       372000 + 87000,
       0,
       238500,
       0},
      // AGI 260,000, 60,000 above the threshold, all of it interest: 3.8 %.
      // Taxable 244,250: 1,192.50 + 4,386 + 12,072.50 + 22,548 + 15,024.
      {"2025 net investment income tax",
       2025,
       {1, 0, 0, 260000},
       Kinds(0, 6000000, 0),
       1,
       24425000,
       5522300,
       0,
       0,
       0,
       0,
       228000,
       5522300 + 228000,
       1091820 + 290000,
       0,
       0,
       0},
      // AGI 40,000: 2026's rate 50 % less 13 steps, 37 %, of the one-child
      // limit 3,000 = 1,110; the child credit takes the 475 left and 1,700
      // is refunded; earned income credit 4,427 - 15.98 % of 16,110.
      {"2026 care credit, Head with a child under 13",
       2026,
       {4, 0, 0, 40000},
       Listed({Child(2020, 300, true)}, 540000),
       4,
       1585000,
       158500,
       111000,
       47500,
       170000,
       185262,
       0,
       158500 - 111000 - 47500 - 170000 - 185262,
       248000 + 58000,
       0,
       0,
       0},
      // Separated in March: apart the whole second half, so a separate
      // return keeps the earned income credit (plateau 4,213).
      {"2024 Separate, separated in March",
       2024,
       {3, 0, 0, 20000},
       Listed({Child(2015, 250, true)}, 0, 20240301),
       3,
       540000,
       54000,
       0,
       54000,
       146000,
       421300,
       0,
       -146000 - 421300,
       124000 + 29000,
       0,
       0,
       0},
      {"2024 Separate, separated in August",
       2024,
       {3, 0, 0, 20000},
       Listed({Child(2015, 250, true)}, 0, 20240801),
       3,
       540000,
       54000,
       0,
       54000,
       146000,
       0,
       0,
       -146000,
       124000 + 29000,
       0,
       0,
       0},
      // Born 1958: 67. Standard 15,750 + 2,000, and 6,000 more: taxable
      // 26,250 = 1,192.50 + 12 % of 14,325.
      {"2025 65 and over",
       2025,
       {1, 0, 0, 50000},
       Kinds(0, 0, 0, 1958),
       1,
       2625000,
       291150,
       0,
       0,
       0,
       0,
       0,
       291150,
       310000 + 72500,
       0,
       0,
       0},
      // Charity 5,000 less 0.5 % of 100,000: 4,500 + mortgage 20,000 beats
      // 16,100: taxable 75,500 = 1,240 + 4,560 + 22 % of 25,100.
      {"2026 itemized: charity above 0.5 % of AGI",
       2026,
       {1, 0, 0, 100000, {{9, 20000}, {12, 5000}}},
       {},
       1,
       7550000,
       1132200,
       0,
       0,
       0,
       0,
       0,
       1132200,
       620000 + 145000,
       0,
       0,
       0},
      // Standard 16,100 and 1,000 of the 1,500 given: taxable 32,900.
      {"2026 charity beside the standard deduction",
       2026,
       {1, 0, 0, 50000, {{12, 1500}}},
       {},
       1,
       3290000,
       370000,
       0,
       0,
       0,
       0,
       0,
       370000,
       310000 + 72500,
       0,
       0,
       0},
  };
  for (const WithFacts& w : kWithFacts) {
    for (int party : {kHis, kHers}) {
      const TaxPack* pack = ShippedTaxPacks().ForYear(w.year);
      ASSERT_NE(pack, nullptr) << w.year;
      const PackEstimate e =
          EstimateUnderPack(CaseOf(party, w.party), party, *pack, w.facts);
      SCOPED_TRACE(std::string(w.what) +
                   (party == kHis ? " (HIS)" : " (HERS)"));
      EXPECT_EQ(e.filing_status, w.status_used);
      EXPECT_EQ(e.taxable, w.taxable);
      EXPECT_EQ(e.bracket_tax, w.bracket_tax);
      EXPECT_EQ(e.care_credit, w.care);
      EXPECT_EQ(e.credits_used, w.credits_used);
      EXPECT_EQ(e.refund, w.refund);
      EXPECT_EQ(e.eitc, w.eitc);
      EXPECT_EQ(e.niit, w.niit);
      EXPECT_EQ(e.federal, w.federal);
      EXPECT_EQ(e.fica, w.fica);
      EXPECT_EQ(e.qbi_deduction, w.qbi);
      EXPECT_EQ(e.capital_gains_tax, w.gains_tax);
      EXPECT_EQ(e.notes.size(), w.notes);
    }
  }
}

// A typed "One-half Self Employment Tax" line is the user's; empty, the
// estimate fills it with half the self-employment tax.
TEST(PackEstimateTest, HalfSelfEmploymentTaxLine) {
  const TaxPack& pack = *ShippedTaxPacks().ForYear(2025);
  const PartyFacts facts = Kinds(10000000, 0, 0);
  EXPECT_EQ(
      EstimateUnderPack(CaseOf(kHers, {1, 0, 0, 100000}), kHers, pack, facts)
          .adjustments,
      706478);
  EXPECT_EQ(EstimateUnderPack(CaseOf(kHers, {1, 0, 0, 100000, {{16, 5000}}}),
                              kHers, pack, facts)
                .adjustments,
            500000);
}

TEST(PackEstimateTest, AlimonyAndChildSupportAreNeitherIncomeNorDeduction) {
  const TaxPack& pack = *ShippedTaxPacks().ForYear(2025);
  CaseFile plain = CaseOf(kHis, {1, 0, 0, 50000});
  CaseFile paying = plain;
  paying.financials_table(kAlimonyRow, kHis, kAnnual, kDataLine) = -12000;
  paying.financials_table(kChildSupportRow, kHis, kAnnual, kDataLine) = -6000;
  paying.financials_table(kAlimonyRow, kHers, kAnnual, kDataLine) = 12000;
  const PackEstimate a = EstimateUnderPack(plain, kHis, pack);
  const PackEstimate b = EstimateUnderPack(paying, kHis, pack);
  EXPECT_EQ(a.agi, b.agi);
  EXPECT_EQ(a.federal, b.federal);
  EXPECT_EQ(EstimateUnderPack(paying, kHers, pack).agi, 0);
  // The case's tables still count alimony, for state and local.
  EXPECT_NE(EstimatePartyTaxes(plain, kHis).state_local_monthly,
            EstimatePartyTaxes(paying, kHis).state_local_monthly);
}

// Monthly cut to the cent, annual 12 times it; a refund cuts downwards.
TEST(PackEstimateTest, ShownFiguresFollowTheMonthlyRule) {
  struct Case {
    const char* what;
    int year;
    Party party;
    double federal_monthly, federal_annual, fica_monthly, fica_annual;
  } cases[] = {
      {"3,871.50 a year",
       2025,
       {1, 0, 0, 50000},
       322.62,
       3871.44,
       318.75,
       3825.00},
      {"a refund of 375.00",
       2025,
       {4, 2, 0, 60000},
       -31.25,
       -375.00,
       382.50,
       4590.00},
      {"a refund of 4,525.00",
       2025,
       {4, 1, 0, 10000},
       -377.09,
       -4525.08,
       63.75,
       765.00},
      {"FICA 19,305.75",
       2026,
       {2, 3, 1, 430500},
       6269.83,
       75237.96,
       1608.81,
       19305.72},
      {"a refund of 1,986.99 a year",
       2026,
       {3.6, 1.7, -2, 41850},
       -165.59,
       -1987.08,
       266.79,
       3201.48},
  };
  for (const Case& k : cases) {
    const CaseFile c = CaseOf(kHers, k.party);
    const PartyEstimate e =
        EstimateParty(c, kHers, ShippedTaxPacks().ForYear(k.year));
    SCOPED_TRACE(k.what);
    EXPECT_DOUBLE_EQ(e.FederalMonthly(), k.federal_monthly);
    EXPECT_DOUBLE_EQ(e.FederalAnnual(), k.federal_annual);
    ASSERT_TRUE(e.FicaMonthly().has_value());
    EXPECT_DOUBLE_EQ(*e.FicaMonthly(), k.fica_monthly);
    EXPECT_DOUBLE_EQ(*e.FicaAnnual(), k.fica_annual);
    // State and local come from the case's tables under any law.
    const PartyTaxes tables = EstimatePartyTaxes(c, kHers);
    EXPECT_DOUBLE_EQ(e.StateLocalMonthly(), tables.state_local_monthly);
    EXPECT_DOUBLE_EQ(e.StateLocalAnnual(), tables.StateLocalAnnual());
  }
}

TEST(PackEstimateTest, WithoutAPackTheCaseTablesAloneDecide) {
  // Default tables, HIS Single with 50,000.00: the tables' own figures.
  const CaseFile c = CaseOf(kHis, {1, 0, 0, 50000});
  const PartyEstimate e = EstimateParty(c, kHis, nullptr);
  EXPECT_FALSE(e.pack.has_value());
  EXPECT_DOUBLE_EQ(e.FederalMonthly(), 816.70);
  EXPECT_DOUBLE_EQ(e.FederalAnnual(), 9800.40);
  EXPECT_DOUBLE_EQ(e.StateLocalMonthly(), 126.64);
  EXPECT_FALSE(e.FicaMonthly().has_value());
  EXPECT_FALSE(e.FicaAnnual().has_value());
}

// The largest a case holds and a pack at its bounds: exact to the cent, or
// the one figure past every limit named instead of wrapped round.
TEST(PackEstimateTest, ExtremeFiguresStayExactOrAreNamed) {
  TaxPack generous = *ShippedTaxPacks().ForYear(2025);
  generous.child_credit = generous.other_dependant_credit =
      generous.refundable_child_credit =
          99999999999900;  // the most a pack gives
  for (int status = 1; status <= kPackStatuses; ++status) {
    generous.credit_phaseout_start(status) = 90000000000000;
  }
  struct Case {
    const char* what;
    const TaxPack* pack;
    Party party;
    Cents gross, taxable, bracket_tax, credits_used, refund, federal;
    const char* beyond;
  } cases[] = {
      // 12 x a monthly 999,999,999,999.99, once capped at 10^13 dollars.
      // Tax: 188,769.75 up to 626,350, then 37 % of the rest, rounded once.
      {"the largest salary",
       ShippedTaxPacks().ForYear(2025),
       {1, 0, 0, 11999999999999.88},
       1199999999999988,
       1199999998424988,
       443999995119271,
       0,
       0,
       443999995119271,
       ""},
      // 999,999 children and as many dependants at the largest credit: the
      // credits pass every limit, the tax and refund stay exact (the refund
      // is 15 % of 50,000 - 2,500); the earned income credit counts three
      // children: 8,046 - 21.06 % x (50,000 - 23,350) = 2,433.51.
      {"a count of people times the largest credit",
       &generous,
       {1, 999999, 999999, 50000},
       5000000,
       3425000,
       387150,
       387150,
       712500,
       -955851,
       "the credits for children and dependants"},
  };
  for (const Case& c : cases) {
    const PackEstimate e =
        EstimateUnderPack(CaseOf(kHers, c.party), kHers, *c.pack);
    SCOPED_TRACE(c.what);
    EXPECT_EQ(e.gross, c.gross);
    EXPECT_EQ(e.taxable, c.taxable);
    EXPECT_EQ(e.bracket_tax, c.bracket_tax);
    EXPECT_EQ(e.credits_used, c.credits_used);
    EXPECT_EQ(e.refund, c.refund);
    EXPECT_EQ(e.federal, c.federal);
    EXPECT_EQ(e.beyond, c.beyond);
  }
}

TEST(PackEstimateTest, BracketTaxAtEachLimit) {
  const TaxPack& pack = *ShippedTaxPacks().ForYear(2025);
  // Head of household: the tax at each upper limit, by hand.
  const Cents at_limit[kPackLimits] = {170000,  744200,  1591200,
                                       3846000, 5548400, 18703150};
  for (int k = 0; k < kPackLimits; ++k) {
    EXPECT_EQ(BracketTax(pack, 4, pack.limits[k](4)), at_limit[k]) << k + 1;
  }
  EXPECT_EQ(BracketTax(pack, 4, pack.limits[5](4) + 100000), 18703150 + 37000);
  EXPECT_EQ(BracketTax(pack, 4, 0), 0);
  EXPECT_EQ(BracketTax(pack, 4, -500), 0);
}

}  // namespace
}  // namespace halvero
