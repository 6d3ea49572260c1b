#include "model/retrieved_case.h"

#include <gtest/gtest.h>

#include "model/deduction_lines.h"

namespace halvero {
namespace {

// A case as a file leaves it: DATA amounts as typed, no totals, no line 20.
CaseFile AsRead() {
  CaseFile c;
  PutRowLabels(c);
  c.children_table(1, kMonthly, kDataLine) = 100;
  c.children_table(1, kAnnual, kDataLine) = 1200;
  c.assets_table(1, kCommon, kDataLine) = 1000;
  c.assets_table(8, kCommon, kDataLine) = 400;  // a debit typed positive
  c.financials_table(1, kHis, kMonthly, kDataLine) = 3000;
  c.financials_table(1, kHis, kAnnual, kDataLine) = 36000;
  c.financials_table(9, kHis, kMonthly, kDataLine) = 100;  // an expense
  c.financials_table(9, kHis, kAnnual, kDataLine) = 1200;
  c.deductions_table(kTaxYearLine, kHis) = 1991;
  c.deductions_table(kMedicalLine, kHers) = 10;
  c.deductions_table(kLastItemizedLine, kHers) = 5;
  return c;
}

TEST(RetrievedCaseTest, RebuildsTotalsSignsLineTwentyAndTheLoadedTables) {
  CaseFile c = AsRead();
  RebuildRetrievedCase(c);
  EXPECT_EQ(c.children_table(kChildrenTotalRow, kAnnual, kDataLine), 1200);
  EXPECT_EQ(c.assets_table(8, kCommon, kDataLine), -400);
  EXPECT_EQ(c.assets_table(kNetWorthRow, kCommon, kDataLine), 600);
  EXPECT_EQ(c.financials_table(9, kHis, kMonthly, kDataLine), -100);
  EXPECT_EQ(c.financials_table(kBalanceRow, kHis, kAnnual, kDataLine),
            36000 - 1200);
  EXPECT_EQ(c.deductions_table(kTotalDeductionsLine, kHers), 15);
  EXPECT_EQ(c.deductions_table(kTaxYearLine, kHis), 1991);
  EXPECT_EQ(c.TablesLoadedFlag(), 1);
  EXPECT_FALSE(c.Retrieving());
  EXPECT_EQ(c.financials_labels(kBalanceRow, kDataLine),
            "     Balance Remaining ");
}

// RETRIEVE's own DATA recompute runs while the marker is set (the DATA
// screens then draw nothing), with the tables already counted as loaded;
// line 20 comes after it, from what it left.
TEST(RetrievedCaseTest, TheDataRecomputeRunsUnderTheMarker) {
  CaseFile c = AsRead();
  int runs = 0;
  RebuildRetrievedCase(c, [&] {
    ++runs;
    EXPECT_TRUE(c.Retrieving());
    EXPECT_EQ(c.TablesLoadedFlag(), 1);
    c.deductions_table(kMedicalLine, kHis) = 7;
  });
  EXPECT_EQ(runs, 1);
  EXPECT_FALSE(c.Retrieving());
  EXPECT_EQ(c.deductions_table(kTotalDeductionsLine, kHis), 7);
  // Nothing but the recompute given touches the DATA rows.
  EXPECT_EQ(c.assets_table(8, kCommon, kDataLine), 400);
}

}  // namespace
}  // namespace halvero
