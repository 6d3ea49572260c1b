#include "model/carried_taxes.h"

#include <gtest/gtest.h>

#include "model/deduction_lines.h"
#include "model/shipped_packs_test_support.h"
#include "model/tax_packs.h"

namespace halvero {
namespace {

// Both parties Single; the case's own STATE and LOCAL tables empty, so the
// state row carries 0 and the figures below are the federal pack's.
CaseFile YearCase(int year, double his_salary) {
  CaseFile c;
  c.deductions_table(kTaxYearLine, kHis) = year;
  c.deductions_table(kFilingStatusLine, kHis) = 1;
  c.deductions_table(kFilingStatusLine, kHers) = 1;
  c.financials_table(1, kHis, kAnnual, kDataLine) = his_salary;
  c.financials_table(1, kHis, kMonthly, kDataLine) = his_salary / 12;
  return c;
}

void SetSalary(CaseFile& c, double annual) {
  c.financials_table(1, kHis, kAnnual, kDataLine) = annual;
  c.financials_table(1, kHis, kMonthly, kDataLine) = annual / 12;
}

void Carry(CaseFile& c, CaseAdditions& a) {
  const TaxPack* pack = PackForCase(ShippedTaxPacks(), c);
  for (int party : {kHis, kHers}) {
    const PartyEstimate e = EstimateCaseParty(c, a, party, pack, {});
    ASSERT_TRUE(CarryFits(e));
    CarryEstimate(c, a, party, e);
  }
  RecomputeFinancials(c);
}

double Cell(const CaseFile& c, int row, int period) {
  return c.financials_table(row, kHis, period, kDataLine);
}

bool Follow(CaseFile& c, const CaseAdditions& a) {
  return FollowCarriedTaxes(c, a, ShippedTaxPacks(), {});
}

// 2025, Single, wages only, standard deduction 15,750 (IRS, One Big
// Beautiful Bill Act sec. 70102), brackets of Rev. Proc. 2024-40:
//   50,000: taxable 34,250; 1,192.50 + 12 % x 22,325 = 3,871.50 a year,
//           322.62 a month (cut), 3,871.44 carried as the year;
//   60,000: taxable 44,250; 1,192.50 + 12 % x 32,325 = 5,071.50 a year,
//           422.62 a month, 5,071.44 the year.
// FICA 7.65 %: 3,825.00 (318.75 a month) and 4,590.00 (382.50).
TEST(CarriedTaxesTest, RowsFollowTheSalaryUntilOneIsTyped) {
  CaseFile c = YearCase(2025, 50000);
  CaseAdditions a;
  Carry(c, a);
  EXPECT_DOUBLE_EQ(Cell(c, kFederalTaxRow, kMonthly), -322.62);
  EXPECT_DOUBLE_EQ(Cell(c, kFederalTaxRow, kAnnual), -3871.44);
  EXPECT_EQ(a.taxes.his.federal, TaxRowSource::kFollows);
  EXPECT_EQ(a.taxes.hers.fica, TaxRowSource::kFollows);

  SetSalary(c, 60000);
  EXPECT_TRUE(Follow(c, a));
  EXPECT_DOUBLE_EQ(Cell(c, kFederalTaxRow, kMonthly), -422.62);
  EXPECT_DOUBLE_EQ(Cell(c, kFederalTaxRow, kAnnual), -5071.44);
  EXPECT_DOUBLE_EQ(Cell(c, kFicaRow, kMonthly), -382.50);
  EXPECT_DOUBLE_EQ(Cell(c, kFicaRow, kAnnual), -4590.00);
  EXPECT_DOUBLE_EQ(Cell(c, kStateTaxRow, kAnnual), 0);
  EXPECT_DOUBLE_EQ(Cell(c, kBalanceRow, kAnnual), 60000 - 5071.44 - 4590);
  EXPECT_DOUBLE_EQ(c.financials_table(kFicaRow, kHers, kAnnual, kDataLine), 0);
  EXPECT_FALSE(Follow(c, a)) << "nothing changed since";

  // An amount typed over the federal row stays; the others still follow.
  c.financials_table(kFederalTaxRow, kHis, kMonthly, kDataLine) = -400;
  c.financials_table(kFederalTaxRow, kHis, kAnnual, kDataLine) = -4800;
  StopFollowing(a, kFederalTaxRow, kHis);
  StopFollowing(a, 1, kHis);  // not a tax row: nothing
  EXPECT_TRUE(TypedOverEstimate(a, kFederalTaxRow, kHis));
  EXPECT_FALSE(TypedOverEstimate(a, kFicaRow, kHis));
  EXPECT_FALSE(TypedOverEstimate(a, kFederalTaxRow, kHers));
  SetSalary(c, 50000);
  EXPECT_TRUE(Follow(c, a));
  EXPECT_DOUBLE_EQ(Cell(c, kFederalTaxRow, kAnnual), -4800);
  EXPECT_DOUBLE_EQ(Cell(c, kFicaRow, kMonthly), -318.75);
  EXPECT_DOUBLE_EQ(Cell(c, kFicaRow, kAnnual), -3825.00);

  // The next carry takes the row back.
  Carry(c, a);
  EXPECT_EQ(a.taxes.his.federal, TaxRowSource::kFollows);
  EXPECT_DOUBLE_EQ(Cell(c, kFederalTaxRow, kAnnual), -3871.44);
}

// TAX YEAR blank or 1991: the carry is the one the case always had.
TEST(CarriedTaxesTest, WithoutAPackNothingFollows) {
  for (int year : {0, 1991}) {
    CaseFile c = YearCase(year, 50000);
    CaseAdditions a;
    Carry(c, a);
    EXPECT_TRUE(a.empty()) << year;
    const double carried = Cell(c, kFederalTaxRow, kAnnual);
    SetSalary(c, 60000);
    EXPECT_FALSE(Follow(c, a)) << year;
    EXPECT_DOUBLE_EQ(Cell(c, kFederalTaxRow, kAnnual), carried) << year;
  }
}

// 2025 self-employment (Schedule SE): 120,000 profit, net earnings
// 92.35 % = 110,820; 12.4 % = 13,741.68 and 2.9 % = 3,213.78, together
// 16,955.46, half 8,477.73 deductible. 80,000: 73,880; 9,161.12 +
// 2,142.52 = 11,303.64, half 5,651.82.
TEST(CarriedTaxesTest, HalfSelfEmploymentLineFollowsUntilTyped) {
  CaseFile c = YearCase(2025, 120000);
  CaseAdditions a;
  a.income_kinds.his.self_employment = 120000'00;
  Carry(c, a);
  DeductionsTable& d = c.deductions_table;
  EXPECT_DOUBLE_EQ(d(kHalfSelfEmploymentLine, kHis), 8477.73);
  EXPECT_EQ(a.taxes.his.half_se, TaxRowSource::kFollows);
  EXPECT_EQ(a.taxes.hers.half_se, TaxRowSource::kNone);  // no profit

  SetSalary(c, 80000);
  a.income_kinds.his.self_employment = 80000'00;
  EXPECT_TRUE(Follow(c, a));
  EXPECT_DOUBLE_EQ(d(kHalfSelfEmploymentLine, kHis), 5651.82);
  const TaxPack* pack = PackForCase(ShippedTaxPacks(), c);
  EXPECT_EQ(EstimateCaseParty(c, a, kHis, pack, {}).pack->adjustments, 5651'82);

  // The party's own figure: kept, and it is what the estimate deducts.
  d(kHalfSelfEmploymentLine, kHis) = 1000;
  StopFollowingLine(a, kHalfSelfEmploymentLine, kHis);
  SetSalary(c, 120000);
  a.income_kinds.his.self_employment = 120000'00;
  Follow(c, a);
  EXPECT_DOUBLE_EQ(d(kHalfSelfEmploymentLine, kHis), 1000);
  EXPECT_EQ(EstimateCaseParty(c, a, kHis, pack, {}).pack->adjustments, 1000'00);
  // A carry leaves a line the party filled alone.
  Carry(c, a);
  EXPECT_DOUBLE_EQ(d(kHalfSelfEmploymentLine, kHis), 1000);
  EXPECT_EQ(a.taxes.his.half_se, TaxRowSource::kNone);
}

}  // namespace
}  // namespace halvero
