#include "reports/settlement_rows.h"

#include <gtest/gtest.h>

#include <map>
#include <set>
#include <string>

namespace halvero {
namespace {

// Each figure has a place of its own in every view that shows it: no two
// on one page line or screen row, no heading under a figure, a machine name
// and a CSV label once each, and the screen's 23 rows all taken.
TEST(SettlementRowsTest, EveryFigureHasAPlaceOfItsOwn) {
  std::map<int, std::string> page, screen;
  std::set<std::string> names, labels;
  for (const SettlementRow& row : SettlementRows()) {
    const std::string who = row.name + "|" + row.screen_label;
    if (row.page_line != 0) {
      EXPECT_TRUE(page.emplace(row.page_line, who).second)
          << who << " and " << page[row.page_line];
      EXPECT_FALSE(row.page_label.empty()) << who;
    }
    if (row.screen_row != 0) {
      EXPECT_TRUE(screen.emplace(row.screen_row, who).second)
          << who << " and " << screen[row.screen_row];
      EXPECT_FALSE(row.screen_label.empty()) << who;
    }
    if (!row.name.empty()) {
      EXPECT_TRUE(names.insert(row.name).second) << row.name;
      EXPECT_TRUE(labels.insert(SettlementCsvLabel(row)).second) << row.name;
    } else {
      // A row only the screen shows is shown there.
      EXPECT_NE(row.screen_row, 0);
    }
  }
  for (const SettlementHeading& h : SettlementHeadings()) {
    EXPECT_FALSE(page.contains(h.page_line)) << h.text;
  }
  ASSERT_FALSE(screen.empty());
  EXPECT_EQ(screen.begin()->first, 2);
  EXPECT_EQ(screen.rbegin()->first, 24);
  EXPECT_EQ(screen.size(), 23u);
  EXPECT_EQ(SettlementPageLines(), page.rbegin()->first);
}

TEST(SettlementRowsTest, CellsAndLabels) {
  Settlement s;
  s.payment = -120;
  s.his_month.taxes = -610;
  s.his_month.fica = -394.74;
  std::map<std::string, std::string> cells;
  for (const SettlementRow& row : SettlementRows()) {
    cells[row.name.empty() ? row.screen_label : row.name] =
        SettlementCell(row, s);
  }
  EXPECT_EQ(cells["payment"], "       120.00");
  EXPECT_EQ(cells["payment_his_to_hers"], "      -120.00");
  EXPECT_EQ(cells["payer"], "HERS pays HIS");
  EXPECT_EQ(cells["HIS taxes & FICA"], "    -1,004.74");
  EXPECT_STREQ(PayerName(s), "HERS");
  s.payment = 0;
  EXPECT_EQ(PayerName(s), nullptr);

  SettlementRow month;
  month.name = "monthly.his.other_expenses";
  EXPECT_EQ(SettlementCsvLabel(month), "his_other_expenses");
  month.name = "monthly.children";
  EXPECT_EQ(SettlementCsvLabel(month), "children");
}

}  // namespace
}  // namespace halvero
