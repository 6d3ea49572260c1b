/*
 * Drives the children WORK screen, whose lines hold an Annual and a Monthly amount. Storing one of
 * the two also sets the other. Each test opens the screen on a DATA row and draws it. It then
 * types into a cell or asks the screen to leave. Leaving puts a yes/no carry-back question up. The
 * tests check the drawn rows and colours, the input limits, the rewritten SUM line and the answers
 * to the question. They also check that clicks and other keys are ignored while the question
 * waits, and that the help hot key redraws the screen.
 */
#include "workscreens/children_work_screen.h"

#include <gtest/gtest.h>

#include "model/money.h"
#include "workscreens/work_screen_test_util.h"

namespace halvero {
namespace {

// Food opens table row 1. Table row = DATA row - 3, so Housing (5) is row 2, Clothes (6) is row 3,
// row 8 is row 5 and Miscellaneous (11) is row 8.
constexpr int kFoodRow = 4;  // DATA screen row of "Food"
constexpr int kAnnualColumn = 42;
constexpr int kMonthlyColumn = 61;

class ChildrenWorkScreenTest : public ::testing::Test,
                               public WorkScreenFixture {
 protected:
  // Every test starts from a drawn screen whose screen_status the draw has set.
  void OpenOn(int data_row) {
    Open(kWorkChildren, kScreenChildren, data_row, 42,
         {1, kAnnualColumn, kMonthlyColumn}, 3);
    s.screen_status = kStatusDraw;
    ChildrenWorkScreen(s);
  }
  // Item line n is screen row n + 2.
  void TypeAt(int line, int column, const std::string& text) {
    Type(ChildrenWorkScreen, line + 2, column, text);
  }
  double& Amount(int row, int period, int line) {
    return s.case_file.children_table(row, period, line);
  }
};

// The SUM line is built from the item lines alone. Annual is 1200 + 1234567.5 = 1,235,767.50 and
// Monthly is 100 + 102880.63 = 102,980.63. The DATA value 77 takes no part.
TEST_F(ChildrenWorkScreenTest, DrawShowsTitleLinesSumAndKeys) {
  ChildrenTable& t = s.case_file.children_table;
  s.case_file.children_labels(1, 1) = "Groceries";
  t(1, kAnnual, 1) = 1200;
  t(1, kMonthly, 1) = 100;
  t(1, kAnnual, 20) = 1234567.5;
  t(1, kMonthly, 20) = 102880.63;
  t(1, kAnnual, kDataLine) = 77;  // the DATA value is not the WORK sum
  // The draw is expected to clear this leftover text.
  s.entry_text = "left over";
  int reset = 0;
  con.MouseReset(reset);
  // The mouse is shown before the draw so the test can check it is shown again afterwards.
  con.MouseShow();
  ASSERT_TRUE(con.MouseVisible());
  OpenOn(kFoodRow);

  EXPECT_EQ(Row(1), std::string(80, ' '));
  EXPECT_EQ(Row(2), Layout({{1, "Food"},
                            {33, "               Annual          Monthly"}}));
  EXPECT_EQ(
      Row(3),
      Layout({{3, "Groceries"}, {42, "    1,200.00"}, {61, "    100.00"}}));
  EXPECT_EQ(Row(4), Layout({{42, "        0.00"}, {61, "      0.00"}}));
  EXPECT_EQ(Row(22), Layout({{42, "1,234,567.50"}, {61, "102,880.63"}}));
  EXPECT_EQ(
      Row(23),
      Layout({{1, " SUM Food"}, {41, " 1,235,767.50"}, {59, "  102,980.63"}}));
  EXPECT_EQ(Row(24), std::string(80, ' '));
  EXPECT_EQ(Row(25), Layout({{2, "[F1] HELP SCREEN"},
                             {19, "[F3] SAVE & EXIT"},
                             {39, "[F7] EXIT WORK SHEETS"},
                             {61, "[F9] IMMEDIATE EXIT"}}));

  // Title row background 3 runs to column 79, and column 80 keeps the line colour 1. Key labels
  // have background 7, with the F7 label in white on 4.
  struct Colour {
    int row, column, fg, bg;
  } colours[] = {
      {1, 1, 0, 0},   {2, 1, 0, 3},    {2, 79, 0, 3},   {2, 80, 7, 1},
      {3, 3, 7, 1},   {3, 50, 7, 1},   {22, 70, 7, 1},  {23, 1, 0, 3},
      {23, 80, 0, 3}, {24, 40, 0, 0},  {25, 1, 0, 0},   {25, 2, 0, 7},
      {25, 19, 0, 7}, {25, 39, 15, 4}, {25, 59, 15, 4}, {25, 61, 0, 7},
      {25, 80, 0, 0},
  };
  for (const Colour& c : colours) {
    EXPECT_EQ(CellAt(c.row, c.column).fg, c.fg) << c.row << "," << c.column;
    EXPECT_EQ(CellAt(c.row, c.column).bg, c.bg) << c.row << "," << c.column;
  }
  EXPECT_EQ(s.entry_text, "");
  EXPECT_EQ(s.screen_status, 1);  // the cursor column
  EXPECT_EQ(con.foreground(), 7);
  EXPECT_EQ(con.background(), 1);
  EXPECT_TRUE(con.MouseVisible());  // shown again after the draw
}

// The title field holds 32 characters, and the 33rd column stays blank.
TEST_F(ChildrenWorkScreenTest, LongTitleIsCutToItsField) {
  s.case_file.children_labels(5, kDataLine) =
      "A title much longer than thirty-two characters";
  OpenOn(8);
  EXPECT_EQ(Row(2).substr(0, 33), "A title much longer than thirty- ");
  // On the SUM line the title is whole until the totals cover it.
  EXPECT_EQ(Row(23).substr(0, 41), " SUM A title much longer than thirty-two ");
}

TEST_F(ChildrenWorkScreenTest, StoreAppliesLimitsAndThePeriodPartner) {
  struct Case {
    int column;
    const char* typed;
    double annual, monthly;
  } cases[] = {
      {kAnnualColumn, "1000000", 0, 0},  // seven digits
      {kAnnualColumn, "999999.99", 999999.99, 83333.33},
      {kAnnualColumn, "0.06", 0.06, 0.01},
      {kAnnualColumn, "0.05", 0.05, 0},
      {kAnnualColumn, "100", 100, 8.33},
      {kAnnualColumn, "12.345", 12.34, 1.03},
      {kAnnualColumn, "12.3", 12.3, 1.03},
      {kAnnualColumn, "abc", 0, 0},
      {kAnnualColumn, "-99999", -99999, -8333.25},
      {kAnnualColumn, "-999999", 0, 0},  // the sign counts
      {kMonthlyColumn, "5", 60, 5},
      {kMonthlyColumn, "99999.99", 1199999.88, 99999.99},
      {kMonthlyColumn, "123456", 0, 0},  // six digits
  };
  OpenOn(kFoodRow + 2);  // "Clothes"
  for (const Case& c : cases) {
    // Non-zero seeds make a rejected entry's 0 visible as a write.
    Amount(3, kAnnual, 7) = 555;
    Amount(3, kMonthly, 7) = 46.25;
    TypeAt(7, c.column, c.typed);
    EXPECT_DOUBLE_EQ(Amount(3, kAnnual, 7), c.annual) << c.typed;
    EXPECT_DOUBLE_EQ(Amount(3, kMonthly, 7), c.monthly) << c.typed;
    // After a store the cursor stays on the column typed into.
    EXPECT_EQ(s.screen_status, c.column);
  }
  // Nothing else moved: other lines, other rows, the DATA value.
  EXPECT_EQ(Amount(3, kAnnual, 6), 0);
  // Typing into item lines leaves the DATA line of the row alone.
  EXPECT_EQ(Amount(3, kAnnual, kDataLine), 0);
  EXPECT_EQ(Amount(1, kAnnual, 7), 0);
}

// A label cell stores text only: no amount changes and the cursor stays on column 1.
TEST_F(ChildrenWorkScreenTest, LabelsAreStoredExactlyAsTyped) {
  OpenOn(kFoodRow);
  TypeAt(4, 1, "Dr. Smith, 3 visits");
  EXPECT_EQ(s.case_file.children_labels(1, 4), "Dr. Smith, 3 visits");
  EXPECT_EQ(Amount(1, kAnnual, 4), 0);
  EXPECT_EQ(s.screen_status, 1);
}

TEST_F(ChildrenWorkScreenTest, StoreRewritesTheSumLineInLightCyan) {
  OpenOn(kFoodRow);
  Amount(1, kAnnual, 2) = 50;
  // Annual 50 + 1200 = 1,250.00. Monthly shows 100.00, the partner of 1200 / 12.
  TypeAt(1, kAnnualColumn, "1200");
  EXPECT_EQ(
      Row(23),
      Layout({{1, " SUM Food"}, {41, "     1,250.00"}, {59, "      100.00"}}));
  EXPECT_EQ(CellAt(23, 1).bg, 11);
  EXPECT_EQ(CellAt(23, 41).bg, 11);
  EXPECT_EQ(CellAt(23, 70).bg, 11);
  // The Monthly total field ends at column 70. Column 75 keeps the drawn background 3.
  EXPECT_EQ(CellAt(23, 75).bg, 3);  // the row is not blanked first
  EXPECT_EQ(CellAt(23, 41).fg, 0);
  EXPECT_EQ(con.foreground(), 7);
  EXPECT_EQ(con.background(), 1);
}

// Enter, Down and "x" do not answer the question, so only the final yes carries. Annual is 1200 +
// 100 = 1300 and Monthly is 100 + 8.33 = 108.33.
TEST_F(ChildrenWorkScreenTest, CarryBackAsksAndCarriesOnYes) {
  for (const char* yes : {"Y", "y"}) {
    Amount(2, kAnnual, kDataLine) = 9;
    Amount(2, kMonthly, kDataLine) = 9;
    Amount(2, kAnnual, 1) = 1200;
    Amount(2, kMonthly, 1) = 100;
    Amount(2, kAnnual, 3) = 100;
    Amount(2, kMonthly, 3) = 8.33;
    OpenOn(kFoodRow + 1);  // "Housing"
    term.Key(kKeyEnter).Key(kScanDown).Type("x").Key(yes);
    s.screen_status = kStatusLeaveWork;
    ChildrenWorkScreen(s);
    EXPECT_TRUE(term.empty());
    EXPECT_DOUBLE_EQ(Amount(2, kAnnual, kDataLine), 1300) << yes;
    EXPECT_DOUBLE_EQ(Amount(2, kMonthly, kDataLine), 108.33) << yes;
    // substr(19, 31) covers columns 20 to 50, the width of the question box on rows 14 to 17.
    EXPECT_EQ(Row(15).substr(19, 31), " Do you wish to carry results  ");
    EXPECT_EQ(Row(16).substr(19, 31), " back to DATA screen? (Yes/No) ");
    EXPECT_EQ(Row(14).substr(19, 31), std::string(31, ' '));
    for (int row : {14, 17}) {
      EXPECT_EQ(CellAt(row, 20).bg, 4);
      EXPECT_EQ(CellAt(row, 50).bg, 4);
      EXPECT_EQ(CellAt(row, 51).bg, 1);
    }
    EXPECT_EQ(CellAt(15, 21).fg, 15);
  }
}

// On no, both the DATA value and the item lines keep their values.
TEST_F(ChildrenWorkScreenTest, CarryBackLeavesTheRowOnNo) {
  for (const char* no : {"N", "n"}) {
    Amount(2, kAnnual, kDataLine) = 9;
    Amount(2, kAnnual, 1) = 1200;
    OpenOn(kFoodRow + 1);
    term.Key(no);
    s.screen_status = kStatusLeaveWork;
    ChildrenWorkScreen(s);
    EXPECT_TRUE(term.empty());
    EXPECT_EQ(Amount(2, kAnnual, kDataLine), 9) << no;
    EXPECT_EQ(Amount(2, kAnnual, 1), 1200) << no;
  }
}

TEST_F(ChildrenWorkScreenTest, ClicksWhileAskingToCarryBackAreIgnored) {
  Amount(2, kAnnual, 1) = 1200;
  OpenOn(kFoodRow + 1);
  // Both clicks land on the question text, and only "n" answers.
  term.Click(15, 25).Click(16, 30, true).Key("n");
  s.screen_status = kStatusLeaveWork;
  ChildrenWorkScreen(s);
  EXPECT_TRUE(term.empty());
  EXPECT_EQ(Amount(2, kAnnual, kDataLine), 0);
}

// With no item amounts, yes writes 0 over the DATA values 500 and 41.67.
TEST_F(ChildrenWorkScreenTest, CarryBackOfEmptyLinesZeroesTheRow) {
  Amount(8, kAnnual, kDataLine) = 500;
  Amount(8, kMonthly, kDataLine) = 41.67;
  OpenOn(11);  // "Miscellaneous"
  term.Key("y");
  s.screen_status = kStatusLeaveWork;
  ChildrenWorkScreen(s);
  EXPECT_EQ(Amount(8, kAnnual, kDataLine), 0);
  EXPECT_EQ(Amount(8, kMonthly, kDataLine), 0);
}

TEST_F(ChildrenWorkScreenTest, QuestionKeepsWaitingOnOtherKeys) {
  Amount(1, kAnnual, 1) = 1200;
  OpenOn(kFoodRow);
  // Enter, Up, F7, "q", "1" and space answer nothing. The script runs out while the question
  // waits.
  term.Key(kKeyEnter).Key(kScanUp).Key(kScanF7).Type("q1 ");
  s.screen_status = kStatusLeaveWork;
  EXPECT_THROW(ChildrenWorkScreen(s), ScriptEnded);
  EXPECT_EQ(Amount(1, kAnnual, kDataLine), 0);
}

// The F1 handler clears the screen and sets menu_choice. After it the title and the question are
// drawn again, menu_choice reads 0, and the later "y" still carries 1200.
TEST_F(ChildrenWorkScreenTest, HelpDuringTheQuestionRedrawsScreenAndQuestion) {
  con.SetHotKey(HotKey::kF1, [this] {
    con.SetColours(7, 0);
    con.ClearScreen();  // the help screens leave the screen changed
    s.menu_choice = kMenuRedraw;
  });
  con.ArmHotKey(HotKey::kF1);
  Amount(1, kAnnual, 1) = 1200;
  OpenOn(kFoodRow);
  term.Key(kScanF1).Key("y");
  s.screen_status = kStatusLeaveWork;
  ChildrenWorkScreen(s);
  EXPECT_EQ(s.menu_choice, 0);
  EXPECT_EQ(Row(2).substr(0, 4), "Food");
  EXPECT_EQ(Row(15).substr(19, 31), " Do you wish to carry results  ");
  EXPECT_EQ(Amount(1, kAnnual, kDataLine), 1200);
}

}  // namespace
}  // namespace halvero
