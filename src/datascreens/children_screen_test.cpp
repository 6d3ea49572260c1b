/*
 * Drives ChildrenScreen through DataScreenFixture on a scripted console. It checks printed rows,
 * cell colours and stored amounts after full draws, after stores and after a retrieval recompute.
 * Amount reaches straight into the case file's data line, so a test can seed rows before drawing
 * and read back what a store put there. Steps within a test share the fixture, so a later step
 * sees the amounts and screen left by earlier ones.
 */
#include "datascreens/children_screen.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <string>
#include <vector>

#include "console/console.h"
#include "console/cp437.h"
#include "console/screen_test_support.h"
#include "console/script_terminal.h"
#include "datascreens/data_screen_fixture.h"

namespace halvero {
namespace {

// These are the screen columns of the Annual and Monthly entries, used as the cursor column a
// store is aimed at.
constexpr int kAnnualCol = 42;
constexpr int kMonthlyCol = 57;

class ChildrenScreenTest : public DataScreenFixture {
 protected:
  ChildrenScreenTest()
      : DataScreenFixture(ChildrenScreen, {kAnnualCol, kMonthlyCol}, 4) {}

  double& Amount(int row, int period) {
    return s.case_file.children_table(row, period, kDataLine);
  }
};

TEST_F(ChildrenScreenTest, FullRedrawOfAnEmptyCase) {
  // A leftover entry and the Monthly cursor column show that a full draw empties EntryText and
  // hands the cursor column back in screen_status.
  s.entry_text = "leftover";
  s.screen_state(kDataColumn) = kMonthlyCol;
  const bool pointer_was_visible = con.MouseVisible();
  Draw();

  EXPECT_EQ(Row(1), std::string(80, ' '));
  EXPECT_EQ(Row(2), std::string(80, ' '));
  // clang-format off
  EXPECT_EQ(Row(3),  "   CHILDREN'S EXPENSES DATA                      Annual        Monthly          ");
  EXPECT_EQ(Row(4),  "  Food                                             0.00           0.00          ");
  EXPECT_EQ(Row(11), "  Miscellaneous                                    0.00           0.00          ");
  EXPECT_EQ(Row(12), "         Children's Expenses                       0.00           0.00          ");
  EXPECT_EQ(Row(13), "                         ┌─────────┬─────────┬─────────┬─────────┬─────────┐    ");
  EXPECT_EQ(Row(14), "         Food            ┤∙∙∙∙∙∙∙∙∙│∙∙∙∙∙∙∙∙∙│∙∙∙∙∙∙∙∙∙│∙∙∙∙∙∙∙∙∙│∙∙∙∙∙∙∙∙∙│    ");
  EXPECT_EQ(Row(21), "         Miscellaneous   ┤∙∙∙∙∙∙∙∙∙│∙∙∙∙∙∙∙∙∙│∙∙∙∙∙∙∙∙∙│∙∙∙∙∙∙∙∙∙│∙∙∙∙∙∙∙∙∙│    ");
  EXPECT_EQ(Row(22), "                         └─────────┴─────────┴─────────┴─────────┴─────────┘    ");
  EXPECT_EQ(Row(23), "                         0        20        40        60        80       100    ");
  EXPECT_EQ(Row(24), "                                   Costs Proportional to Each Other             ");
  EXPECT_EQ(Row(25), " [F1] HELP SCREEN [F3] SAVE & EXIT    [F5] CALL WORK SHEETS [F9] IMMEDIATE EXIT ");
  // clang-format on

  const CellColour colours[] = {
      {1, 1, 15, 0},   {2, 1, 15, 4},   {3, 50, 15, 4},  {4, 3, 7, 1},
      {4, 55, 7, 1},   {4, 56, 7, 1},   {4, 70, 7, 1},   {11, 80, 7, 1},
      {12, 1, 15, 4},  {12, 55, 15, 4}, {12, 80, 15, 4}, {13, 26, 15, 0},
      {14, 10, 15, 0}, {14, 27, 15, 0}, {14, 36, 15, 0}, {23, 26, 15, 0},
      {24, 36, 15, 0}, {25, 1, 0, 0},   {25, 18, 0, 0},  {25, 2, 0, 7},
      {25, 35, 0, 7},  {25, 39, 0, 3},  {25, 59, 0, 3},  {25, 61, 0, 7},
      {25, 80, 0, 0},
  };
  // Each entry is row, column, foreground, background. Data rows are 7 on 1, the total row 15 on 4
  // and the graph 15 on 0. The key bar is blanked 0 on 0, with its keys on 7 and the F5 key on 3.
  for (const CellColour& c : colours) {
    EXPECT_EQ(ColourCells(con.screen(), c.row, c.column), Painted(c.fg, c.bg))
        << c.row << "," << c.column;
  }
  EXPECT_EQ(s.entry_text, "");
  EXPECT_EQ(s.screen_status, kMonthlyCol);  // the cursor column, for the caller
  // After drawing, the console is left in the data rows' 7 on 1.
  EXPECT_EQ(con.foreground(), 7);
  EXPECT_EQ(con.background(), 1);
  EXPECT_EQ(con.MouseVisible(), pointer_was_visible);
}

TEST_F(ChildrenScreenTest, FullRedrawShowsAmountsTotalsAndBars) {
  // Only rows 2 and 5 hold amounts, so Housing's 12,000 is the largest: the unit is 240, Housing
  // gets 50 cells and School Expenses' 6,000 gets 25.
  Amount(2, kAnnual) = 12000;
  Amount(2, kMonthly) = 1000;
  Amount(5, kAnnual) = 6000;
  Amount(5, kMonthly) = 500;
  Amount(kChildrenTotalRow, kAnnual) = 1;  // stale: redrawn from the rows
  Draw();
  // clang-format off
  EXPECT_EQ(Row(5),  "  Housing                                     12,000.00       1,000.00          ");
  EXPECT_EQ(Row(12), "         Children's Expenses                  18,000.00       1,500.00          ");
  // clang-format on
  EXPECT_EQ(Amount(kChildrenTotalRow, kAnnual), 18000);
  // Housing has the largest amount: 50 cells up to the right frame column.
  EXPECT_EQ(Row(15), "         Housing         ┤" +
                         Cp437ToUtf8(Glyphs(254, 50)) + "    ");
  EXPECT_EQ(At(15, 27).fg, 9);  // row 2 is light blue
  EXPECT_EQ(At(15, 76).fg, 9);
  // School Expenses at half: 25 cells, then the dots and grid lines.
  EXPECT_EQ(Row(18), "         School Expenses ┤" +
                         Cp437ToUtf8(Glyphs(254, 25)) +
                         "∙∙∙∙│∙∙∙∙∙∙∙∙∙│∙∙∙∙∙∙∙∙∙│    ");
  // Columns 27 to 51 hold the bar, and column 52 is back to the white dots.
  EXPECT_EQ(At(18, 51).fg, 12);  // row 5 is light red
  EXPECT_EQ(At(18, 52).fg, 15);
}

TEST_F(ChildrenScreenTest, TypingFollowsTheKeyboard) {
  // Each step stores the text typed so far into Food's Annual cell. Monthly follows as Annual over
  // 12 in cents, so 125 gives 10.42.
  Draw();
  struct Step {
    const char* text;
    double annual, monthly;
    const char* total_row;
  } steps[] = {
      {"1", 1, 0.08,
       "         Children's Expenses                       1.00           "
       "0.08          "},
      {"12", 12, 1,
       "         Children's Expenses                      12.00           "
       "1.00          "},
      {"125", 125, 10.42,
       "         Children's Expenses                     125.00          "
       "10.42          "},
      {"12", 12, 1,  // Backspace hands over the shorter text
       "         Children's Expenses                      12.00           "
       "1.00          "},
  };
  for (const Step& step : steps) {
    Store(4, kAnnualCol, step.text);
    EXPECT_DOUBLE_EQ(Amount(1, kAnnual), step.annual) << step.text;
    EXPECT_DOUBLE_EQ(Amount(1, kMonthly), step.monthly) << step.text;
    // Food holds the only amount, so the total's Annual equals it.
    EXPECT_DOUBLE_EQ(Amount(kChildrenTotalRow, kAnnual), step.annual);
    EXPECT_EQ(Row(12), step.total_row) << step.text;
    // The total row is reprinted in 15 on 4 after every store, and the console still ends in 7 on
    // 1.
    EXPECT_EQ(At(12, 55).fg, 15);
    EXPECT_EQ(At(12, 55).bg, 4);
    EXPECT_EQ(s.entry_text, step.text);
    EXPECT_EQ(s.screen_status, kAnnualCol);
    EXPECT_EQ(con.foreground(), 7);
    EXPECT_EQ(con.background(), 1);
  }
  // The row typed into is left for the highlight to reprint.
  // clang-format off
  EXPECT_EQ(Row(4), "  Food                                             0.00           0.00          ");
  // clang-format on
}

// Row 3 (screen row 6) is reset to 777 and 64.75 before every case, so a rejected entry shows up
// as both Periods cleared to 0.
TEST_F(ChildrenScreenTest, StoringAnEntry) {
  struct Case {
    int column;
    const char* text;
    double annual, monthly;
    const char* text_after;
  } cases[] = {
      {kAnnualCol, "12000", 12000, 1000, "12000"},
      {kMonthlyCol, "1000", 12000, 1000, "1000"},
      {kAnnualCol, "1000", 1000, 83.33, "1000"},
      {kMonthlyCol, "83.33", 999.96, 83.33, "83.33"},
      {kAnnualCol, "1234567", 1234567, 102880.58, "1234567"},
      {kAnnualCol, "12345678", 0, 0, "12345678"},  // eight characters
      {kAnnualCol, "-1234567", 0, 0, "-1234567"},  // the sign counts
      {kAnnualCol, "1234567.891", 1234567.89, 102880.66, "1234567.89"},
      {kMonthlyCol, "123456", 1481472, 123456, "123456"},
      {kMonthlyCol, "1234567", 0, 0, "1234567"},
      {kAnnualCol, "12.345", 12.34, 1.03, "12.34"},
      {kAnnualCol, "0.29", 0.29, 0.02, "0.29"},
      {kAnnualCol, "1,500", 1, 0.08, "1,500"},
      {kAnnualCol, "", 0, 0, ""},
      {kAnnualCol, "abc", 0, 0, "abc"},
      {kAnnualCol, "-240", -240, -20, "-240"},
      // Out of range is treated as typed too long.
      {kAnnualCol, "1e300", 0, 0, "1e300"},
      {kAnnualCol, "-1e300", 0, 0, "-1e300"},
      {kMonthlyCol, "1e12", 0, 0, "1e12"},
      {kMonthlyCol, "1e63", 0, 0, "1e63"},
      {kAnnualCol, "1e400", 0, 0, "1e400"},  // no number at all
      {kAnnualCol, "1e6", 1000000, 83333.34, "1e6"},
  };
  // From Annual, Monthly is the amount over 12 in cents (1,000 gives 83.33); from Monthly, Annual
  // is 12 times it (83.33 gives 999.96). Annual accepts seven characters before the point and
  // Monthly six, with the sign counting. Decimals past two are cut from both amount and text, and
  // parsing stops at a comma. Text that is no number or out of range stores 0 but stays as typed.
  for (const Case& c : cases) {
    Amount(3, kAnnual) = 777;
    Amount(3, kMonthly) = 64.75;
    Store(6, c.column, c.text);
    EXPECT_DOUBLE_EQ(Amount(3, kAnnual), c.annual) << c.text;
    EXPECT_DOUBLE_EQ(Amount(3, kMonthly), c.monthly) << c.text;
    EXPECT_EQ(s.entry_text, c.text_after) << c.text;
    // No other row holds an amount, so the totals equal row 3.
    EXPECT_DOUBLE_EQ(Amount(kChildrenTotalRow, kAnnual), c.annual) << c.text;
    EXPECT_DOUBLE_EQ(Amount(kChildrenTotalRow, kMonthly), c.monthly) << c.text;
  }
}

TEST_F(ChildrenScreenTest, StoresNothingOutsideTheGrid) {
  Amount(1, kAnnual) = 50;
  // Column 1 is not a data column: nothing is stored, yet screen_status still carries the cursor
  // column back.
  Store(4, 1, "999");  // a column that is neither Annual nor Monthly
  EXPECT_EQ(Amount(1, kAnnual), 50);
  EXPECT_EQ(s.screen_status, 1);
  for (int screen_row : {3, 12, 13, 25}) {  // header, total, below the grid
    Store(screen_row, kAnnualCol, "999");
  }
  // The totals come from row 1 alone, Annual 50 and Monthly 0; a store of 999 into row 1 would
  // have changed both.
  EXPECT_EQ(Amount(kChildrenTotalRow, kAnnual), 50);
  EXPECT_EQ(Amount(kChildrenTotalRow, kMonthly), 0);
}

TEST_F(ChildrenScreenTest, BarLengths) {
  const double nan = std::numeric_limits<double>::quiet_NaN();
  struct Case {
    std::vector<double> annual;  // rows 1-8
    std::vector<int> length;
  } cases[] = {
      {{0, 0, 0, 0, 0, 0, 0, 0}, {0, 0, 0, 0, 0, 0, 0, 0}},
      {{0, 0, 100, 0, 0, 0, 0, 0}, {0, 0, 50, 0, 0, 0, 0, 0}},
      {{1234.56, 0, 0, 0, 0, 0, 0, 0}, {49, 0, 0, 0, 0, 0, 0, 0}},
      {{100, 99, 0, 0, 0, 0, 0, 0}, {50, 49, 0, 0, 0, 0, 0, 0}},
      // Unit 1.6 held in single precision is a hair above 1.6, so 40 and
      // 80 fall just short of 25 and 50 cells.
      {{10, 20, 30, 40, 50, 60, 70, 80}, {6, 12, 18, 24, 31, 37, 43, 49}},
      {{1, 0, 0, 0, 0, 0, 0, 1000}, {0, 0, 0, 0, 0, 0, 0, 50}},
      // Negative amounts draw nothing and never turn the scale around.
      {{-100, 0, 0, 0, 0, 0, 0, 0}, {0, 0, 0, 0, 0, 0, 0, 0}},
      {{-100, -50, -5, -1, -100, -7, -8, -9}, {0, 0, 0, 0, 0, 0, 0, 0}},
      {{-100, 200, 0, 0, 0, 0, 0, 0}, {0, 50, 0, 0, 0, 0, 0, 0}},
      // Amounts far beyond any entry (from a damaged file) stay in the frame.
      {{1e300, 5, 0, 0, 0, 0, 0, 0}, {50, 0, 0, 0, 0, 0, 0, 0}},
      {{nan, 100, 0, 0, 0, 0, 0, 0}, {0, 50, 0, 0, 0, 0, 0, 0}},
  };
  // Each case starts from a fresh CaseFile with only the eight Annual amounts set. For 100 and 99
  // the unit is 2, so 99 floors to 49.
  for (const Case& c : cases) {
    CaseFile file;
    for (int r = 1; r <= 8; ++r) {
      file.children_table(r, kAnnual, kDataLine) = c.annual[r - 1];
    }
    // With NaN in row 1, Largest starts as NaN and no comparison replaces it, so the unit falls
    // back to 1 and row 2's 100 is held to 50 by the cap. 1e300 clamps Largest to the largest
    // float, so 5 floors to 0.
    const ChildrenBars bars = ChildrenBarLengths(file);
    for (int r = 1; r <= 8; ++r) {
      EXPECT_EQ(bars.length[r], c.length[r - 1])
          << "row " << r << " of case with row 1 = " << c.annual[0];
    }
  }
}

TEST_F(ChildrenScreenTest, GraphFollowsAStore) {
  Draw();
  Store(4, kAnnualCol, "1234.56");  // alone: 49 cells, grid line 76 stays
  EXPECT_EQ(Row(14), "         Food            ┤" +
                         Cp437ToUtf8(Glyphs(254, 49)) + "│    ");
  EXPECT_EQ(At(14, 27).fg, 7);  // row 1 is white
  EXPECT_EQ(At(14, 27).bg, 0);

  Store(4, kAnnualCol, "100");  // alone: 50 cells reaching the frame
  EXPECT_EQ(Row(14), "         Food            ┤" +
                         Cp437ToUtf8(Glyphs(254, 50)) + "    ");

  // Miscellaneous 120 Annual is now the largest; its unit 2.4 held in single
  // precision leaves it at 49 cells.
  Store(11, kMonthlyCol, "10");
  // Food's 100 over that unit floors to 41 cells, leaving eight dots and the grid line at column
  // 76.
  EXPECT_EQ(Row(14), "         Food            ┤" +
                         Cp437ToUtf8(Glyphs(254, 41)) + "∙∙∙∙∙∙∙∙│    ");
  EXPECT_EQ(Row(21), "         Miscellaneous   ┤" +
                         Cp437ToUtf8(Glyphs(254, 49)) + "│    ");
  EXPECT_EQ(At(21, 75).fg, 15);  // row 8 is bright white
  // clang-format off
  EXPECT_EQ(Row(12), "         Children's Expenses                     220.00          18.33          ");
  // clang-format on
  // The frame is drawn only on a full redraw; refreshing leaves it alone.
  // clang-format off
  EXPECT_EQ(Row(13), "                         ┌─────────┬─────────┬─────────┬─────────┬─────────┐    ");
  // clang-format on
}

TEST_F(ChildrenScreenTest, RetrievalMarkerRecomputesOnly) {
  // Rows 1 and 7 hold 1,200 and 24 Annual, so the recomputed totals are 1,224 Annual and 102
  // Monthly.
  Amount(1, kAnnual) = 1200;
  Amount(1, kMonthly) = 100;
  Amount(7, kAnnual) = 24;
  Amount(7, kMonthly) = 2;
  // With the retrieval marker set, both a draw and a store status must leave screen, colours,
  // pointer and entry text as they were and store nothing.
  s.case_file.RetrievalMarker() = kRetrievalMarker;
  con.SetColours(2, 5);  // recomputing leaves the colours alone
  const CellScreen before = con.screen();
  const bool pointer_was_visible = con.MouseVisible();
  // Cursor row 4 in the Annual column aims a store of 55 at Food, yet Food stays 1,200.
  for (double status : {kStatusDraw, kStatusStore}) {
    s.screen_status = status;
    s.screen_state(kCursorRow) = 4;
    s.screen_state(kDataColumn) = kAnnualCol;
    s.entry_text = "55";
    ChildrenScreen(s);
    EXPECT_EQ(con.foreground(), 2);
    EXPECT_EQ(con.background(), 5);
    EXPECT_EQ(con.screen(), before);
    EXPECT_EQ(Amount(1, kAnnual), 1200);  // nothing stored
    EXPECT_EQ(Amount(kChildrenTotalRow, kAnnual), 1224);
    EXPECT_EQ(Amount(kChildrenTotalRow, kMonthly), 102);
    EXPECT_EQ(s.entry_text, "55");
    // Even here, screen_status ends holding the cursor column.
    EXPECT_EQ(s.screen_status, kAnnualCol);
    EXPECT_EQ(con.MouseVisible(), pointer_was_visible);
  }
}

}  // namespace
}  // namespace halvero
