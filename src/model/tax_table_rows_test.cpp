#include "model/tax_table_rows.h"

#include <gtest/gtest.h>

namespace halvero {
namespace {

TEST(TaxTableRowsTest, BlocksOfFourStatusesAndThePerDependantRow) {
  const struct {
    int jurisdiction;
    int status;
    int row;
  } cases[] = {
      {kFederal, 1, 1}, {kFederal, 4, 4}, {kState, 1, 6},
      {kState, 2, 7},   {kLocal, 1, 11},  {kLocal, 4, 14},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(TaxTableRow(c.jurisdiction, c.status), c.row) << c.row;
  }
  EXPECT_EQ(PerDependantRow(kFederal), 5);
  EXPECT_EQ(PerDependantRow(kState), 10);
  EXPECT_EQ(PerDependantRow(kLocal), 15);
  EXPECT_EQ(kTaxTableRows, 15);
}

TEST(TaxTableRowsTest, EveryRowMapsBackToItsBlockAndPlace) {
  int per_dependant_rows = 0;
  for (int row = 1; row <= kTaxTableRows; ++row) {
    const int j = JurisdictionOfRow(row);
    const int place = PlaceInBlock(row);
    ASSERT_GE(j, kFederal);
    ASSERT_LE(j, kLocal);
    EXPECT_EQ(TaxTableRow(j, place), row);
    EXPECT_EQ(IsPerDependantRow(row), row == PerDependantRow(j)) << row;
    if (IsPerDependantRow(row)) ++per_dependant_rows;
  }
  EXPECT_EQ(per_dependant_rows, kJurisdictions);
}

}  // namespace
}  // namespace halvero
