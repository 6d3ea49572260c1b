/*
 * Drives the assets WORK screen through WorkScreenFixture and checks the rows it draws, the
 * colours of chosen cells and the assets table it writes. Each test first opens the screen on a
 * DATA row and draws it. It then types into a cell, or queues a key and asks the screen to leave.
 * The assets table is indexed by row, owner and line. The DATA value of a row is one more line of
 * that table.
 */
#include "workscreens/assets_work_screen.h"

#include <gtest/gtest.h>

#include "workscreens/work_screen_test_util.h"

namespace halvero {
namespace {

// Screen columns where each owner's amount field starts when a test types into it. OpenOn passes
// them to Open together with column 1.
constexpr int kCommonColumn = 28;
constexpr int kHisColumn = 45;
constexpr int kHersColumn = 62;

class AssetsWorkScreenTest : public ::testing::Test, public WorkScreenFixture {
 protected:
  // Every test starts from a drawn screen. By the tests below, data_row 11 opens table row 1
  // ("Real Estate") and data_row 21 opens table row 11.
  void OpenOn(int data_row) {
    Open(kWorkAssets, kScreenAssets, data_row, 27,
         {1, kCommonColumn, kHisColumn, kHersColumn}, 3);
    s.screen_status = kStatusDraw;
    AssetsWorkScreen(s);
  }
  // A reference, so one call both seeds an amount before the screen runs and reads what a store or
  // carry-back wrote.
  double& Amount(int row, int owner, int line) {
    return s.case_file.assets_table(row, owner, line);
  }
};

TEST_F(AssetsWorkScreenTest, DrawShowsTitleLinesAndSum) {
  s.case_file.assets_labels(1, 2) = "Summer cottage";
  Amount(1, kCommon, 2) = 150000;
  Amount(1, kHisOwner, 2) = -2500.5;
  Amount(1, kHersOwner, 20) = 12345678;
  OpenOn(11);  // "Real Estate"
  EXPECT_EQ(Row(2),
            Layout({{1, "Real Estate"},
                    {33, "   Common              His             Hers"}}));
  EXPECT_EQ(Row(3), Layout({{29, "         0.00"},
                            {46, "         0.00"},
                            {63, "         0.00"}}));
  EXPECT_EQ(Row(4), Layout({{2, "Summer cottage"},
                            {29, "   150,000.00"},
                            {46, "    -2,500.50"},
                            {63, "         0.00"}}));
  EXPECT_EQ(Row(22), Layout({{29, "         0.00"},
                             {46, "         0.00"},
                             {63, "12,345,678.00"}}));
  // The SUM fields start one column left of the item fields (28 against 29) and are one character
  // wider.
  EXPECT_EQ(Row(23), Layout({{1, " SUM Real Estate"},
                             {28, "    150,000.00"},
                             {45, "     -2,500.50"},
                             {62, " 12,345,678.00"}}));
  EXPECT_EQ(Row(25), Layout({{2, "[F1] HELP SCREEN"},
                             {19, "[F3] SAVE & EXIT"},
                             {39, "[F7] EXIT WORK SHEETS"},
                             {61, "[F9] IMMEDIATE EXIT"}}));
  EXPECT_EQ(CellAt(2, 80).bg, 3);
  EXPECT_EQ(CellAt(4, 2).bg, 1);
  EXPECT_EQ(CellAt(23, 62).bg, 3);
  EXPECT_EQ(CellAt(25, 39).bg, 4);
  EXPECT_EQ(s.screen_status, 1);
}

// A store writes only the typed owner, and input over the limit stores 0. Eight digits are kept
// and nine are not. "-12345678" is rejected too, so the sign counts toward the width.
TEST_F(AssetsWorkScreenTest, StoreLimitsEachOwnerAlone) {
  OpenOn(21);  // "Other Debts", DATA row 11
  struct Case {
    int column;
    int owner;
    const char* typed;
    double amount;
  } cases[] = {
      {kCommonColumn, kCommon, "12345678", 12345678},
      {kCommonColumn, kCommon, "123456789", 0},
      {kHisColumn, kHisOwner, "-1234567.891", -1234567.89},
      {kHisColumn, kHisOwner, "-12345678", 0},
      {kHersColumn, kHersOwner, "500", 500},  // WORK lines keep their sign
  };
  for (const Case& c : cases) {
    // Seeding every owner with 7 makes a stray write to another owner show up.
    for (int owner : {kCommon, kHisOwner, kHersOwner}) Amount(11, owner, 5) = 7;
    Type(AssetsWorkScreen, 7, c.column, c.typed);
    for (int owner : {kCommon, kHisOwner, kHersOwner}) {
      EXPECT_DOUBLE_EQ(Amount(11, owner, 5), owner == c.owner ? c.amount : 7)
          << c.typed << " owner " << owner;
    }
  }
  Amount(11, kCommon, 5) = 0;
  Amount(11, kHisOwner, 5) = 0;
  // With only Hers non-zero, the redrawn SUM row shows the store's layout: wider fields at 26, 43
  // and 60.
  Type(AssetsWorkScreen, 7, kHersColumn, "1234567");
  // The totals after a store end on the same columns as those of the draw.
  EXPECT_EQ(Row(23), Layout({{1, " SUM Other Debts"},
                             {26, "            0.00"},
                             {43, "            0.00"},
                             {60, "    1,234,567.00"}}));
  // The Hers total field runs from column 60 for 16 characters, to column 75, so this cell gets
  // background 11.
  EXPECT_EQ(CellAt(23, 75).bg, 11);
}

// On yes, each owner's DATA line gets the sum of that owner's item lines. Hers gets 300 + (-50) =
// 250.
TEST_F(AssetsWorkScreenTest, CarryBackWritesTheDataRowOfEachOwner) {
  Amount(11, kCommon, 1) = 100;
  Amount(11, kHisOwner, 2) = 200.25;
  Amount(11, kHersOwner, 20) = 300;
  Amount(11, kHersOwner, 19) = -50;
  Amount(1, kCommon, kDataLine) = 1;
  OpenOn(21);
  // The key is queued before the leave call, so it answers the carry-back question.
  term.Key("y");
  s.screen_status = kStatusLeaveWork;
  AssetsWorkScreen(s);
  EXPECT_EQ(Amount(11, kCommon, kDataLine), 100);
  EXPECT_EQ(Amount(11, kHisOwner, kDataLine), 200.25);
  EXPECT_EQ(Amount(11, kHersOwner, kDataLine), 250);
  EXPECT_EQ(Amount(1, kCommon, kDataLine), 1);  // "Real Estate" untouched
}

}  // namespace
}  // namespace halvero
