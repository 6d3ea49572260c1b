#include "model/federal_rules.h"

#include <gtest/gtest.h>

#include <string>

#include "model/shipped_packs_test_support.h"
#include "model/tax_packs.h"

namespace halvero {
namespace {

const TaxPack& Pack(int year) {
  const TaxPack* pack = ShippedTaxPacks().ForYear(year);
  EXPECT_NE(pack, nullptr) << year;
  return *pack;
}

constexpr int kSingle = 1, kJoint = 2, kSeparate = 3, kHead = 4;

// Earned income credit by the formula of 26 U.S.C. 32 with each year's
// figures (Rev. Proc. 2023-34, 2024-40, 2025-32; Pub 596 describes the
// same steps), worked by hand. Amounts in cents.
TEST(FederalRulesTest, EarnedIncomeCreditPhaseInPlateauPhaseOutAndLimit) {
  struct Case {
    const char* what;
    int year, status, children;
    Cents earned, agi, investment, credit;
  } cases[] = {
      // 34 % of 10,000.
      {"phase-in", 2024, kSingle, 1, 1000000, 1000000, 0, 340000},
      {"plateau", 2024, kHead, 1, 2000000, 2000000, 0, 421300},
      // 632 - 7.65 % of (15,000 - 10,330) = 632 - 357.26.
      {"phase-out, no child", 2024, kSingle, 0, 1500000, 1500000, 0, 27474},
      // Joint start 22,720 + 6,920: 6,960 - 21.06 % of 5,360 = 6,960 -
      // 1,128.82.
      {"phase-out, joint", 2024, kJoint, 2, 3500000, 3500000, 0, 583118},
      // The larger of AGI and earned income phases it out.
      // 4,213 - 15.98 % of (30,000 - 22,720) = 4,213 - 1,163.34.
      {"AGI above earnings", 2024, kSingle, 1, 1500000, 3000000, 0, 304966},
      {"investment at the limit", 2024, kHead, 1, 2000000, 2000000, 1160000,
       421300},
      {"investment over the limit", 2024, kHead, 1, 2000000, 2000000, 1160001,
       0},
      {"past the end", 2024, kHead, 3, 7000000, 7000000, 0, 0},
      // 40 % of 18,000 = 7,200 is above the most, 7,152.
      {"2025 two children at 18,000", 2025, kHead, 2, 1800000, 1800000, 0,
       715200},
      // 8,046 - 21.06 % of (30,504 - 23,350) = 8,046 - 1,506.63.
      {"2025 three children at 30,504", 2025, kHead, 3, 3050400, 3050400, 0,
       653937},
      {"2025 four children count as three", 2025, kHead, 4, 3050400, 3050400, 0,
       653937},
      {"2025 investment over", 2025, kSingle, 0, 800000, 800000, 1195001, 0},
      // 7.65 % of 8,000 = 612, below the most, 649.
      {"2025 no child phase-in", 2025, kSingle, 0, 800000, 800000, 0, 61200},
      {"2026 two children at 18,000", 2026, kHead, 2, 1800000, 1800000, 0,
       720000},
      // Joint start 23,890 + 7,270: 4,427 - 15.98 % of 8,840 = 4,427 -
      // 1,412.63.
      {"2026 one child, joint", 2026, kJoint, 1, 4000000, 4000000, 0, 301437},
      {"2026 plateau", 2026, kSingle, 3, 2000000, 2000000, 1220000, 823100},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(EarnedIncomeCredit(Pack(c.year), c.status, c.children, c.earned,
                                 c.agi, c.investment),
              c.credit)
        << c.what;
  }
}

TEST(FederalRulesTest, WhoMayTakeTheEarnedIncomeCredit) {
  const TaxPack& pack = Pack(2025);
  struct Case {
    int status, children, age;
    bool apart, allowed;
  } cases[] = {
      {kSingle, 0, 24, false, false},   {kSingle, 0, 25, false, true},
      {kSingle, 0, 64, false, true},    {kSingle, 0, 65, false, false},
      {kSingle, 0, -1, false, true},    {kHead, 2, 70, false, true},
      {kSeparate, 1, 40, false, false}, {kSeparate, 1, 40, true, true},
      {kSeparate, 0, 40, true, false},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(EitcAllowed(pack, c.status, c.children, c.age, c.apart),
              c.allowed)
        << c.status << " " << c.children << " " << c.age << " " << c.apart;
  }
}

// Form 2441 line 8 (the rate by AGI) and 26 U.S.C. 21(a)(2): 2024-2025
// 35 % less 1 % per 2,000 (or part) above 15,000, not below 20 %; 2026
// 50 % the same way down to 35 %, then 1 % per 2,000 (4,000 joint) above
// 75,000 (150,000 joint) down to 20 %.
TEST(FederalRulesTest, CareCreditRateAndCredit) {
  struct Case {
    int year, status, children;
    Cents expenses, earned, agi, credit;
  } cases[] = {
      // 35 % of the one-child limit 3,000.
      {2024, kHead, 1, 500000, 1400000, 1400000, 105000},
      // 15,001: one part step, 34 %.
      {2024, kHead, 1, 100000, 1500100, 1500100, 34000},
      // 30,000: 7.5 steps count 8, 27 % of the two-child limit 6,000.
      {2025, kHead, 2, 800000, 3000000, 3000000, 162000},
      // Three children still 6,000; 43,001 is past the floor, 20 %.
      {2025, kSingle, 3, 900000, 4300100, 4300100, 120000},
      // Limited by earned income: 27 % of 2,000.
      {2025, kHead, 1, 500000, 200000, 3000000, 54000},
      {2025, kHead, 0, 500000, 3000000, 3000000, 0},
      // 2026: 50 % at 14,000; 42 % at 30,000; the first floor 35 % at 60,000.
      {2026, kHead, 1, 300000, 1400000, 1400000, 150000},
      {2026, kHead, 1, 300000, 3000000, 3000000, 126000},
      {2026, kHead, 2, 600000, 6000000, 6000000, 210000},
      // 80,000: 5,000 above 75,000 is 3 steps, 32 %.
      {2026, kSingle, 1, 300000, 8000000, 8000000, 96000},
      // Joint 200,000: 50,000 above 150,000 in steps of 4,000 is 13, 22 %.
      {2026, kJoint, 2, 600000, 20000000, 20000000, 132000},
      {2026, kJoint, 2, 600000, 30000000, 30000000, 120000},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(CareCredit(Pack(c.year), c.status, c.children, c.expenses,
                         c.earned, c.agi),
              c.credit)
        << c.year << " status " << c.status << " AGI " << c.agi;
  }
}

// Schedule SE: line 4a 92.35 % of profit; line 9 the wage base less
// wages; line 10 12.4 %, line 11 2.9 %; line 13 half of line 12.
TEST(FederalRulesTest, SelfEmploymentTaxAloneAndBesideWages) {
  struct Case {
    const char* what;
    int year;
    Cents profit, wages, earnings, social_security, medicare, deductible;
  } cases[] = {
      // 92,350 x 12.4 % = 11,451.40; x 2.9 % = 2,678.15; 14,129.55 in all.
      {"alone", 2025, 10000000, 0, 9235000, 1145140, 267815, 706478},
      // The wage base 176,100 leaves 26,100 after 150,000 of wages.
      {"beside wages", 2025, 10000000, 15000000, 9235000, 323640, 267815,
       295728},
      {"wages above the base", 2024, 10000000, 20000000, 9235000, 0, 267815,
       133908},
      // 46,175 x 12.4 % = 5,725.70; x 2.9 % = 1,339.08 (1,339.075 up).
      {"2026", 2026, 5000000, 0, 4617500, 572570, 133908, 353239},
      // 400 x 92.35 % = 369.40 is below 400: none.
      {"below the minimum", 2026, 40000, 0, 0, 0, 0, 0},
  };
  for (const Case& c : cases) {
    const SelfEmploymentTax se =
        SelfEmployment(Pack(c.year), c.profit, c.wages);
    EXPECT_EQ(se.earnings, c.earnings) << c.what;
    EXPECT_EQ(se.social_security, c.social_security) << c.what;
    EXPECT_EQ(se.medicare, c.medicare) << c.what;
    EXPECT_EQ(se.tax, c.social_security + c.medicare) << c.what;
    EXPECT_EQ(se.deductible, c.deductible) << c.what;
  }
  EXPECT_EQ(SelfEmployment(Pack(2025), 10000000, 0).tax, 1412955);
}

// Form 8959: wages and self-employment earnings together above 200,000
// (Single) or 125,000 (Separate).
TEST(FederalRulesTest, AdditionalMedicareOnWagesAndEarningsTogether) {
  const TaxPack& pack = Pack(2025);
  EXPECT_EQ(AdditionalMedicareBase(pack, kSingle, 15000000, 9235000), 4235000);
  EXPECT_EQ(AdditionalMedicareBase(pack, kSeparate, 0, 13000000), 500000);
  EXPECT_EQ(AdditionalMedicareBase(pack, kSingle, 15000000, 0), 0);
}

// Form 8995: 20 % of business income, at most 20 % of taxable income
// before the deduction less net capital gain; above the threshold not
// worked out.
TEST(FederalRulesTest, QualifiedBusinessIncomeBelowAndAboveThreshold) {
  struct Case {
    int year, status;
    Cents income, taxable_before, gains;
    bool worked_out;
    Cents deduction;
  } cases[] = {
      // 100,000 profit less 7,064.78: 20 % is 18,587.04; taxable income
      // 77,185.22 limits it to 15,437.04.
      {2025, kSingle, 9293522, 7718522, 0, true, 1543704},
      {2025, kSingle, 5000000, 10000000, 0, true, 1000000},
      // Net capital gain comes off the limit: 20 % of 40,000.
      {2025, kSingle, 5000000, 6000000, 2000000, true, 800000},
      {2024, kJoint, 5000000, 38390000, 0, true, 1000000},
      {2024, kJoint, 5000000, 38390001, 0, false, 0},
      {2026, kHead, 5000000, 20175001, 0, false, 0},
  };
  for (const Case& c : cases) {
    const TaxPack& pack = Pack(c.year);
    EXPECT_EQ(QbiWorkedOut(pack, c.status, c.taxable_before), c.worked_out)
        << c.year << " " << c.taxable_before;
    if (c.worked_out) {
      EXPECT_EQ(QbiDeduction(pack, c.income, c.taxable_before, c.gains),
                c.deduction)
          << c.year << " " << c.taxable_before;
    }
  }
}

// The qualified dividends and capital gain tax worksheet (Form 1040
// instructions), line by line.
TEST(FederalRulesTest, QualifiedDividendsAcrossTheZeroAndFifteenEdges) {
  struct Case {
    const char* what;
    int year, status;
    Cents taxable, gains, on_gains, total;
  } cases[] = {
      // 40,000 ordinary: 1,192.50 + 12 % of 28,075 = 4,561.50. Of 20,000 of
      // gains 8,350 fit under 48,350 at 0 %, 11,650 at 15 % = 1,747.50.
      {"across 0/15", 2025, kSingle, 6000000, 2000000, 174750, 630900},
      // All of 10,000 under the edge: 0 %; tax on 35,000 ordinary is
      // 1,192.50 + 12 % of 23,075 = 3,961.50.
      {"under the edge", 2025, kSingle, 4500000, 1000000, 0, 396150},
      // 2024 Head: 0 % up to 63,000. Ordinary 50,000 = 1,655 + 12 % of
      // 33,450 = 5,669; 13,000 at 0 %, 7,000 at 15 % = 1,050.
      {"2024 head", 2024, kHead, 7000000, 2000000, 105000, 671900},
      // 2024 Single 600,000 of which 100,000 gains: 18,900 at 15 % up to
      // 518,900 = 2,835, 81,100 at 20 % = 16,220.
      {"across 15/20", 2024, kSingle, 60000000, 10000000, 1905500,
       1905500 + 14537475},
      // Gains above the taxable income count only up to it.
      {"gains above taxable", 2026, kSingle, 3000000, 5000000, 0, 0},
      // 1,240 + 12 % of 17,600.
      {"no gains", 2026, kSingle, 3000000, 0, 0, 335200},
  };
  for (const Case& c : cases) {
    const GainsTax t = TaxWithGains(Pack(c.year), c.status, c.taxable, c.gains);
    EXPECT_EQ(t.on_gains, c.on_gains) << c.what;
    EXPECT_EQ(t.total, c.total) << c.what;
  }
  // The ordinary part of the 2024 case through the brackets, worked out:
  // 1,160 + 4,266 + 11,742.50 + 21,942 + 16,568 + 89,696.25.
  EXPECT_EQ(BracketTax(Pack(2024), kSingle, 50000000), 14537475);
}

// Form 8960: 3.8 % of the smaller of net investment income and modified
// AGI above the threshold.
TEST(FederalRulesTest, NetInvestmentIncomeTax) {
  const TaxPack& pack = Pack(2025);
  EXPECT_EQ(NetInvestmentIncomeTax(pack, kSingle, 23000000, 5000000), 114000);
  EXPECT_EQ(NetInvestmentIncomeTax(pack, kSingle, 23000000, 1000000), 38000);
  EXPECT_EQ(NetInvestmentIncomeTax(pack, kSeparate, 13000000, 5000000), 19000);
  EXPECT_EQ(NetInvestmentIncomeTax(pack, kSingle, 20000000, 5000000), 0);
}

// 26 U.S.C. 63(f) (the additional standard deduction) and 151(d)(5)(C)
// (6,000 less 6 % of modified AGI above 75,000; 150,000 joint; none on a
// separate return, none before 2025).
TEST(FederalRulesTest, ThoseSixtyFiveAndOlder) {
  struct Case {
    int year, status, age;
    Cents agi, addition, senior;
  } cases[] = {
      {2024, kSingle, 66, 5000000, 195000, 0},
      {2024, kJoint, 66, 5000000, 155000, 0},
      {2025, kSingle, 64, 5000000, 0, 0},
      {2025, kSingle, -1, 5000000, 0, 0},
      {2025, kSingle, 65, 10000000, 200000, 450000},
      {2025, kJoint, 70, 16000000, 160000, 540000},
      {2025, kSingle, 70, 17500000, 200000, 0},
      {2025, kSeparate, 70, 5000000, 160000, 0},
      {2026, kHead, 65, 7500000, 205000, 600000},
      {2026, kJoint, 80, 5000000, 165000, 600000},
  };
  for (const Case& c : cases) {
    const TaxPack& pack = Pack(c.year);
    EXPECT_EQ(AgedAddition(pack, c.status, c.age), c.addition)
        << c.year << " " << c.status << " " << c.age;
    EXPECT_EQ(SeniorDeduction(pack, c.status, c.age, c.agi), c.senior)
        << c.year << " " << c.status << " " << c.age;
  }
}

// 2026: charity above 0.5 % of AGI; itemized deductions reduced by 2/37 of
// the smaller of themselves and income above the 37 % bracket's start;
// up to 1,000 (2,000 joint) of charity beside the standard deduction.
TEST(FederalRulesTest, ItemizedRulesOfTwentyTwentySix) {
  const TaxPack& y2025 = Pack(2025);
  const TaxPack& y2026 = Pack(2026);
  EXPECT_EQ(CharityAboveFloor(y2025, 500000, 20000000), 500000);
  EXPECT_EQ(CharityAboveFloor(y2026, 500000, 20000000), 400000);
  EXPECT_EQ(CharityAboveFloor(y2026, 50000, 20000000), 0);
  // 640,600 starts the top Single bracket. 2/37 of 50,000 = 2,702.70.
  EXPECT_EQ(ItemizedReduction(y2026, kSingle, 5000000, 74060000), 270270);
  // Only 10,000 above it: 2/37 of 10,000 = 540.54.
  EXPECT_EQ(ItemizedReduction(y2026, kSingle, 5000000, 65060000), 54054);
  EXPECT_EQ(ItemizedReduction(y2026, kSingle, 5000000, 64060000), 0);
  EXPECT_EQ(ItemizedReduction(y2025, kSingle, 5000000, 74060000), 0);
  EXPECT_EQ(NonItemizerCharity(y2026, kSingle, 150000), 100000);
  EXPECT_EQ(NonItemizerCharity(y2026, kJoint, 150000), 150000);
  EXPECT_EQ(NonItemizerCharity(y2025, kSingle, 150000), 0);
}

}  // namespace
}  // namespace halvero
