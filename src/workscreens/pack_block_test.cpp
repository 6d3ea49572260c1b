#include "workscreens/pack_block.h"

#include <gtest/gtest.h>

#include <string>

#include "model/shipped_packs_test_support.h"
#include "model/tax_packs.h"

namespace halvero {
namespace {

const TaxPack& Pack2025() { return *ShippedTaxPacks().ForYear(2025); }

TEST(PackBlockTest, RowsOfThe2025Pack) {
  const TaxPack& p = Pack2025();
  EXPECT_EQ(PackHeadingName(p), "FEDERAL 2025 law");
  // Columns 20-76.
  EXPECT_EQ(PackTierHeadings(),
            "  Tier 1  Tier 2  Tier 3  Tier 4  Tier 5  Tier 6");
  EXPECT_EQ(PackRowValues(p, 1),
            "  11,925  48,475 103,350 197,300 250,525 626,350 15,750.00");
  EXPECT_EQ(PackRowValues(p, 2),
            "  23,850  96,950 206,700 394,600 501,050 751,600 31,500.00");
  EXPECT_EQ(PackRowValues(p, 3),
            "  11,925  48,475 103,350 197,300 250,525 375,800 15,750.00");
  EXPECT_EQ(PackRowValues(p, 4),
            "  17,000  64,850 103,350 197,300 250,500 626,350 23,625.00");
  EXPECT_EQ(PackRowValues(p, 0),
            "   10.00   12.00   22.00   24.00   32.00   35.00     37.00");
  EXPECT_EQ(std::string(kPackRateLabel).size(), 18u);
  for (int status = 0; status <= 4; ++status) {
    EXPECT_EQ(PackRowValues(p, status).size(),
              static_cast<std::size_t>(kPackLastColumn - kPackBlockColumn + 1));
  }
  EXPECT_EQ(PackField(p, 4, 2), "  64,850");
  EXPECT_EQ(PackFieldFirstColumn(7), 68);
}

}  // namespace
}  // namespace halvero
