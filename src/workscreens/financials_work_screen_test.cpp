#include "workscreens/financials_work_screen.h"

#include <gtest/gtest.h>

#include "workscreens/work_screen_test_util.h"

namespace halvero {
namespace {

constexpr int kHisAnnual = 24;
constexpr int kHisMonthly = 38;
constexpr int kHersAnnual = 52;
constexpr int kHersMonthly = 66;

class FinancialsWorkScreenTest : public ::testing::Test,
                                 public WorkScreenFixture {
 protected:
  void OpenOn(int data_row) {
    Open(kWorkFinancials, kScreenFinancials, data_row, 24,
         {1, kHisAnnual, kHisMonthly, kHersAnnual, kHersMonthly}, 3);
    s.screen_status = kStatusDraw;
    FinancialsWorkScreen(s);
  }
  double& Amount(int row, int party, int period, int line) {
    return s.case_file.financials_table(row, party, period, line);
  }
};

TEST_F(FinancialsWorkScreenTest, DrawShowsTitleLinesAndSum) {
  s.case_file.financials_labels(14, 1) = "Supermarket";
  Amount(14, kHis, kAnnual, 1) = 6000;
  Amount(14, kHis, kMonthly, 1) = 500;
  Amount(14, kHers, kAnnual, 1) = 123456789.5;
  Amount(14, kHers, kMonthly, 1) = -2.5;
  OpenOn(17);  // "Food"
  EXPECT_EQ(Row(1), Layout({{1, "Food"},
                            {30,
                             "   ----- HIS ---------        ------ HERS "
                             "-------"}}));
  EXPECT_EQ(Row(2), Layout({{32,
                             "Annual       Monthly        Annual       "
                             "Monthly"}}));
  EXPECT_EQ(Row(3), Layout({{2, "Supermarket"},
                            {24, "      6,000.00"},
                            {38, "        500.00"},
                            {52, "123,456,789.50"},
                            {66, "         -2.50"}}));
  EXPECT_EQ(Row(23), Layout({{1, " SUM Food"},
                             {24, "      6,000.00"},
                             {38, "        500.00"},
                             {52, "123,456,789.50"},
                             {66, "         -2.50"}}));
  EXPECT_EQ(Row(24), std::string(80, ' '));
  EXPECT_EQ(CellAt(1, 1).bg, 3);
  EXPECT_EQ(CellAt(1, 80).bg, 3);
  EXPECT_EQ(CellAt(2, 1).bg, 3);
  EXPECT_EQ(CellAt(3, 24).bg, 1);
  EXPECT_EQ(CellAt(23, 80).bg, 3);
}

TEST_F(FinancialsWorkScreenTest, StoreKeepsEachPartysPeriodsTogether) {
  OpenOn(4);  // "Salary & Other Income"
  struct Case {
    int column;
    const char* typed;
    double his_annual, his_monthly, hers_annual, hers_monthly;
  } cases[] = {
      {kHersMonthly, "1234567", 1, 1, 14814804, 1234567},
      {kHersMonthly, "12345678", 1, 1, 0, 0},
      // The single-precision step of Monthly loses two cents here.
      {kHersAnnual, "12345678", 1, 1, 12345678, 1028806.48},
      {kHersAnnual, "123456789", 1, 1, 0, 0},
      {kHisAnnual, "1200", 1200, 100, 1, 1},
      {kHisMonthly, "100.005", 1200, 100, 1, 1},
      {kHisMonthly, "12345678", 0, 0, 1, 1},
  };
  for (const Case& c : cases) {
    for (int party : {kHis, kHers}) {
      Amount(1, party, kAnnual, 2) = 1;
      Amount(1, party, kMonthly, 2) = 1;
    }
    Type(FinancialsWorkScreen, 4, c.column, c.typed);
    EXPECT_DOUBLE_EQ(Amount(1, kHis, kAnnual, 2), c.his_annual) << c.typed;
    EXPECT_DOUBLE_EQ(Amount(1, kHis, kMonthly, 2), c.his_monthly) << c.typed;
    EXPECT_DOUBLE_EQ(Amount(1, kHers, kAnnual, 2), c.hers_annual) << c.typed;
    EXPECT_DOUBLE_EQ(Amount(1, kHers, kMonthly, 2), c.hers_monthly) << c.typed;
  }
  EXPECT_EQ(Row(23), Layout({{1, " SUM Salary & Other Income"},
                             {24, "          0.00"},
                             {38, "          0.00"},
                             {52, "          1.00"},
                             {66, "          1.00"}}));
  EXPECT_EQ(CellAt(23, 24).bg, 11);
}

TEST_F(FinancialsWorkScreenTest, CarryBackWritesAllFourCells) {
  Amount(20, kHis, kAnnual, 1) = 1200;
  Amount(20, kHis, kMonthly, 1) = 100;
  Amount(20, kHers, kAnnual, 3) = 600;
  Amount(20, kHers, kMonthly, 3) = 50;
  OpenOn(23);  // "Miscellaneous Expenses"
  term.Key(kScanLeft).Key("Y");
  s.screen_status = kStatusLeaveWork;
  FinancialsWorkScreen(s);
  EXPECT_EQ(Amount(20, kHis, kAnnual, kDataLine), 1200);
  EXPECT_EQ(Amount(20, kHis, kMonthly, kDataLine), 100);
  EXPECT_EQ(Amount(20, kHers, kAnnual, kDataLine), 600);
  EXPECT_EQ(Amount(20, kHers, kMonthly, kDataLine), 50);
}

}  // namespace
}  // namespace halvero
