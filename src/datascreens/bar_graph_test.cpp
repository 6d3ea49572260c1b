/*
 * Checks the graph arithmetic case by case, and the DATA key bar drawn on a scripted terminal. It
 * also checks that hiding the pointer while drawing gives it back afterwards.
 */
#include "datascreens/bar_graph.h"

#include <gtest/gtest.h>

#include <limits>

#include "console/script_terminal.h"

namespace halvero {
namespace {

constexpr float kInf = std::numeric_limits<float>::infinity();
constexpr float kNan = std::numeric_limits<float>::quiet_NaN();

// Each case lists green, red, scale, cap and the expected pair. For 100,000 against 97,000 the gap
// is 1.5 cells and floor(2.0) is not 0, so green floors to 50 and red to 48.
TEST(BarGraphTest, PairBars) {
  struct Case {
    float green, red, scale;
    int max_cells;
    BarPair expected;
  } cases[] = {
      // Assets 100,000 against debits on a 2,000-per-cell scale.
      {100000, 0, 2000, 50, {50, kGreenBar, 0, kRedBar}},
      {100000, 100000, 2000, 50, {50, kBlueBar, 50, kBlueBar}},
      {100000,
       99500,
       2000,
       50,
       {50, kBlueBar, 50, kBlueBar}},  // a quarter cell
      {100000, 97000, 2000, 50, {50, kGreenBar, 48, kRedBar}},  // 1.5 cells
      {97000, 100000, 2000, 50, {50, kRedBar, 48, kGreenBar}},
      {50000,
       49800,
       2000,
       25,
       {25, kBlueBar, 25, kBlueBar}},  // a tenth of a cell
      {1000, 3000, 2000, 25, {1, kRedBar, 0, kGreenBar}},
      {2500,
       2100,
       2000,
       25,
       {1, kBlueBar, 1, kBlueBar}},  // the same whole cell
      // Negative sums draw nothing; lengths stay inside the frame.
      {-500, 0, 1, 50, {0, kRedBar, 0, kGreenBar}},
      {-500, -400, 1, 50, {0, kRedBar, 0, kGreenBar}},
      {1e6f, 0, 1, 50, {50, kGreenBar, 0, kRedBar}},
      // A damaged (NaN) sum draws no cells of its own and breaks nothing.
      {kNan, 10, 1, 50, {0, kBlueBar, 10, kBlueBar}},
  };
  // In the NaN case (NaN - 10) stays NaN, so no side is raised and neither floored side is
  // greater. The blue branch runs, and CellsToDraw turns the NaN into 0 while red keeps 10.
  for (const Case& c : cases) {
    const BarPair got = PairBars(c.green, c.red, c.scale, c.max_cells);
    EXPECT_EQ(got.long_length, c.expected.long_length)
        << c.green << " " << c.red;
    EXPECT_EQ(got.long_colour, c.expected.long_colour)
        << c.green << " " << c.red;
    EXPECT_EQ(got.short_length, c.expected.short_length)
        << c.green << " " << c.red;
    EXPECT_EQ(got.short_colour, c.expected.short_colour)
        << c.green << " " << c.red;
  }
}

TEST(BarGraphTest, ScalesAndLengthsThatCanBeUsed) {
  EXPECT_EQ(UsableScale(2000), 2000);
  // Zero of either sign, negatives, infinities and NaN all fall back to 1.
  for (float bad : {0.0f, -0.0f, -3.0f, kInf, -kInf, kNan}) {
    EXPECT_EQ(UsableScale(bad), 1) << bad;
  }
  EXPECT_EQ(CellsToDraw(49, 50), 49);
  EXPECT_EQ(CellsToDraw(51, 50), 50);
  // A quotient far beyond int range is capped rather than converted.
  EXPECT_EQ(CellsToDraw(1e300, 50), 50);
  EXPECT_EQ(CellsToDraw(0, 50), 0);
  EXPECT_EQ(CellsToDraw(-7, 50), 0);
  EXPECT_EQ(CellsToDraw(std::numeric_limits<double>::quiet_NaN(), 50), 0);
  // Doubles beyond float range clamp to the largest float of their sign; 1234.5 fits exactly and
  // passes unchanged.
  EXPECT_EQ(ToSingle(1e300), std::numeric_limits<float>::max());
  EXPECT_EQ(ToSingle(-1e300), -std::numeric_limits<float>::max());
  EXPECT_EQ(ToSingle(1234.5), 1234.5f);
}

TEST(BarGraphTest, KeyBarAndPointer) {
  ScriptTerminal term;
  Console con(term);
  int reset = 0;
  con.MouseReset(reset);
  con.MouseShow();
  ASSERT_TRUE(con.MouseVisible());
  {
    // PointerHidden hides the pointer for its scope; the check after the block shows it visible
    // again.
    PointerHidden hidden(con);
    EXPECT_FALSE(con.MouseVisible());
    DrawDataKeyBar(con, 15);
  }
  EXPECT_TRUE(con.MouseVisible());
  EXPECT_EQ(con.screen().RowText(25),
            " [F1] HELP SCREEN [F3] SAVE & EXIT    [F5] CALL WORK SHEETS [F9] "
            "IMMEDIATE EXIT ");
  // Column 1 is the blanked part of the row, in the given foreground 15 on black. The keys sit on
  // background 7, and the F5 key starting at column 39 sits on 3.
  EXPECT_EQ(con.screen().at(25, 1).fg, 15);
  EXPECT_EQ(con.screen().at(25, 1).bg, 0);
  EXPECT_EQ(con.screen().at(25, 2).bg, 7);
  EXPECT_EQ(con.screen().at(25, 39).bg, 3);
  EXPECT_EQ(con.screen().at(25, 79).bg, 7);
  EXPECT_EQ(con.screen().at(24, 1).ch, ' ');  // nothing wrapped past row 25
}

}  // namespace
}  // namespace halvero
