// The tax estimate through the whole program on a key script: the main menu,
// the FINANCIAL DATA screen, the deduction and tax-table WORK screens, F7 and
// the carry back, and the taxes shown as expenses on the DATA screen.
#include <gtest/gtest.h>

#include <string>

#include "console/console.h"
#include "console/keys.h"
#include "console/script_terminal.h"
#include "hub/hub.h"
#include "model/deduction_lines.h"
#include "model/shared.h"
#include "model/shipped_packs_test_support.h"
#include "model/tax_packs.h"

namespace halvero {
namespace {

class TaxEstimateFlowTest : public ::testing::Test {
 protected:
  TaxEstimateFlowTest() : con_(term_), s_(con_) {}

  // Opening screen and message box, then FINANCIALS DATA with 50,000 typed
  // as HIS Annual "Salary & Other Income"; then on to "Federal Income Tax",
  // the deduction screen (HIS Single), the tax tables and F7.
  // `salary` "" types none: the case holds one already.
  void ToTheEstimate(const std::string& salary = "50000") {
    term_.Key(kKeyEnter).Key(kKeyEnter).Type("f");
    if (!salary.empty()) term_.Type(salary).Key(kKeyEnter);
    term_.Key(kScanDown).Key(kScanDown).Key(kScanDown).Key(kScanF5);
    term_.Key(kScanDown).Type("1").Key(kScanF5).Key(kScanF7);
  }
  std::string Row(int row) const { return con_.screen().RowText(row); }
  double Tax(int row, int party, int period) {
    return s_.case_file.financials_table(row, party, period, kDataLine);
  }

  ScriptTerminal term_;
  Console con_;
  Shared s_;
};

TEST_F(TaxEstimateFlowTest, YesCarriesTheTaxesIntoTheFinancialsScreen) {
  ToTheEstimate();
  term_.Type("Y");
  EXPECT_THROW(RunProgram(s_), ScriptEnded);
  EXPECT_EQ(s_.screen_state(kWorkCode), kWorkNone);
  EXPECT_EQ(s_.case_file.deductions_table(2, kHis), 1);
  // The FINANCIALS screen keeps expenses negative.
  EXPECT_DOUBLE_EQ(Tax(kFederalTaxRow, kHis, kAnnual), -9800.40);
  EXPECT_DOUBLE_EQ(Tax(kFederalTaxRow, kHis, kMonthly), -816.70);
  EXPECT_DOUBLE_EQ(Tax(kStateTaxRow, kHis, kAnnual), -1519.68);
  EXPECT_DOUBLE_EQ(Tax(kStateTaxRow, kHis, kMonthly), -126.64);
  EXPECT_EQ(Tax(kFederalTaxRow, kHers, kAnnual), 0);
  EXPECT_EQ(Row(7).substr(23, 28), "     -9,800.40       -816.70");
  EXPECT_EQ(Row(8).substr(23, 28), "     -1,519.68       -126.64");
}

TEST_F(TaxEstimateFlowTest, NoLeavesTheTaxRowsAlone) {
  ToTheEstimate();
  term_.Type("n");
  EXPECT_THROW(RunProgram(s_), ScriptEnded);
  EXPECT_EQ(s_.screen_state(kWorkCode), kWorkNone);
  EXPECT_EQ(Tax(kFederalTaxRow, kHis, kAnnual), 0);
  EXPECT_EQ(Tax(kStateTaxRow, kHis, kMonthly), 0);
  EXPECT_EQ(Row(7).substr(23, 28), "          0.00          0.00");
}

// Under a year pack the carried rows follow: a salary changed afterwards
// changes them at once on the screen; an amount typed over one keeps it,
// with a mark beside the row, while the rest still follow. 2025, Single,
// standard deduction 15,750, Rev. Proc. 2024-40's brackets: 50,000 owes
// 3,871.50 a year (322.62 a month, 3,871.44 carried), 60,000 owes 5,071.50
// (422.62, 5,071.44); FICA 7.65 %: 3,825.00 and 4,590.00.
class FollowingFlowTest : public TaxEstimateFlowTest {
 protected:
  // Carried at 50,000, then back on "Federal Income Tax".
  void Carry() {
    s_.tax_packs = ShippedTaxPacks();
    term_.Key(kKeyEnter).Key(kKeyEnter).Type("f");
    term_.Type("50000").Key(kKeyEnter);
    Down3();
    // TAX YEAR 2025, HIS Single, the tax tables, F7, Y.
    term_.Key(kScanF5).Type("2025").Key(kKeyEnter);
    term_.Key(kScanDown).Type("1").Key(kScanF5).Key(kScanF7).Type("Y");
  }
  void Up3() { term_.Key(kScanUp).Key(kScanUp).Key(kScanUp); }
  void Down3() { term_.Key(kScanDown).Key(kScanDown).Key(kScanDown); }
};

TEST_F(FollowingFlowTest, ASalaryChangedAfterTheCarryChangesTheTaxes) {
  Carry();
  Up3();
  term_.Type("60000").Key(kKeyEnter);
  EXPECT_THROW(RunProgram(s_), ScriptEnded);
  EXPECT_DOUBLE_EQ(Tax(kFederalTaxRow, kHis, kAnnual), -5071.44);
  EXPECT_EQ(Row(7).substr(23, 28), "     -5,071.44       -422.62");
  EXPECT_EQ(Row(9).substr(23, 28), "     -4,590.00       -382.50");
  EXPECT_EQ(Row(7)[0], ' ');
}

TEST_F(FollowingFlowTest, ATypedTaxKeepsItsAmountAndItsMark) {
  Carry();
  term_.Type("400").Key(kKeyEnter);
  Up3();
  term_.Type("60000").Key(kKeyEnter);
  EXPECT_THROW(RunProgram(s_), ScriptEnded);
  EXPECT_DOUBLE_EQ(Tax(kFederalTaxRow, kHis, kAnnual), -400);
  EXPECT_EQ(Row(7)[0], '*');
  EXPECT_EQ(Row(9).substr(23, 28), "     -4,590.00       -382.50");
  EXPECT_EQ(s_.additions.taxes.his.federal, TaxRowSource::kTyped);
}

}  // namespace
}  // namespace halvero
