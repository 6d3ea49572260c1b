#include "model/deduction_lines.h"

#include <gtest/gtest.h>

#include <set>
#include <string_view>

namespace halvero {
namespace {

TEST(DeductionLinesTest, TotalIsTheSumOfTheItemizedLines) {
  DeductionsTable d;
  for (int line = 1; line <= kTotalDeductionsLine; ++line) {
    d(line, kHis) = line;
    d(line, kHers) = 100 * line;
  }
  RecomputeTotalDeductions(d);
  // 5 + 6 + ... + 19: lines 1-4 (year, status, counts) never add in, and
  // the old total is replaced, not added to.
  EXPECT_EQ(d(kTotalDeductionsLine, kHis), 180);
  EXPECT_EQ(d(kTotalDeductionsLine, kHers), 18000);
  EXPECT_EQ(d(kTaxYearLine, kHis), 1);
}

// Every view names the lines it shows, and an export never names two lines
// alike (a reader would take one for the other).
TEST(DeductionLinesTest, EachViewNamesItsLinesOnce) {
  std::set<std::string_view> csv, json;
  for (int line = 1; line <= kTotalDeductionsLine; ++line) {
    const DeductionLineNames& n = kDeductionLines[line];
    SCOPED_TRACE(line);
    const bool drawn_as_bar =
        line == kTaxYearLine || line == kTotalDeductionsLine;
    EXPECT_EQ(n.screen.empty(), drawn_as_bar);
    EXPECT_EQ(n.report.empty(), line == kTotalDeductionsLine);
    EXPECT_TRUE(csv.insert(n.csv).second && !n.csv.empty());
    EXPECT_TRUE(json.insert(n.json).second && !n.json.empty());
  }
}

}  // namespace
}  // namespace halvero
