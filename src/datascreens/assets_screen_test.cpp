#include "datascreens/assets_screen.h"

#include <gtest/gtest.h>

#include <string>

#include "console/console.h"
#include "console/cp437.h"
#include "console/screen_test_support.h"
#include "console/script_terminal.h"
#include "datascreens/data_screen_fixture.h"

namespace halvero {
namespace {

constexpr int kCommonCol = 27;
constexpr int kHisCol = 46;
constexpr int kHersCol = 63;
constexpr int kRealEstate = 11;  // screen rows
constexpr int kMortgages = 18;

class AssetsScreenTest : public DataScreenFixture {
 protected:
  AssetsScreenTest()
      : DataScreenFixture(AssetsScreen, {kCommonCol, kHisCol, kHersCol},
                          kRealEstate) {}

  double& Amount(int row, int owner) {
    return s.case_file.assets_table(row, owner, kDataLine);
  }
  std::string Bar(int cells) const { return Cp437ToUtf8(Glyphs(254, cells)); }
};

TEST_F(AssetsScreenTest, FullRedrawOfAnEmptyCase) {
  s.entry_text = "7";
  s.menu_choice = 999;
  s.screen_state(kDataColumn) = kHersCol;
  const bool pointer_was_visible = con.MouseVisible();
  Draw();

  const std::string blank(80, ' ');
  const char* const rows[] = {
      "",
      "                            ┌─────────┬─────────┬─────────┬─────────┬"
      "─────────┐ ",
      "            Combined Total  ┤∙∙∙∙∙∙∙∙∙│∙∙∙∙∙∙∙∙∙│∙∙∙∙∙∙∙∙∙│∙∙∙∙∙∙∙∙∙│"
      "∙∙∙∙∙∙∙∙∙│ ",
      "                    Common  ┤∙∙∙∙∙∙∙∙∙│∙∙∙∙∙∙∙∙∙│∙∙∙∙∙∙∙∙∙│∙∙∙∙∙∙∙∙∙│"
      "∙∙∙∙∙∙∙∙∙│ ",
      "ASSETS .vs. DEBITS     His  ┤∙∙∙∙∙∙∙∙∙│∙∙∙∙∙∙∙∙∙│∙∙∙∙∙∙∙∙∙│∙∙∙∙∙∙∙∙∙│"
      "∙∙∙∙∙∙∙∙∙│ ",
      "   Assets  (■■)       Hers  ┤∙∙∙∙∙∙∙∙∙│∙∙∙∙∙∙∙∙∙│∙∙∙∙∙∙∙∙∙│∙∙∙∙∙∙∙∙∙│"
      "∙∙∙∙∙∙∙∙∙│ ",
      "   Debits  (■■)             └─────────┴─────────┴─────────┴─────────┴"
      "─────────┘ ",
      "   Assets ≈ Debits (■■)     0%       20%       40%       60%       80% "
      "     100%",
  };
  for (int r = 1; r <= 7; ++r) EXPECT_EQ(Row(r), rows[r]) << "row " << r;
  EXPECT_EQ(Row(8), blank);
  EXPECT_EQ(Row(9), blank);
  // clang-format off
  EXPECT_EQ(Row(10), "   NET ASSETS/DEBITS DATA           Common                His             Hers  ");
  EXPECT_EQ(Row(11), "  Real Estate                         0.00               0.00             0.00  ");
  EXPECT_EQ(Row(21), "  Other Debts                         0.00               0.00             0.00  ");
  EXPECT_EQ(Row(22), "       Net Worth                      0.00               0.00             0.00  ");
  // clang-format on
  EXPECT_EQ(Row(23), blank);
  EXPECT_EQ(Row(24), blank);
  // clang-format off
  EXPECT_EQ(Row(25), " [F1] HELP SCREEN [F3] SAVE & EXIT    [F5] CALL WORK SHEETS [F9] IMMEDIATE EXIT ");
  // clang-format on

  const CellColour colours[] = {
      {1, 1, 15, 0},  {1, 29, 15, 0},  {2, 10, 15, 0},  {2, 30, 15, 0},
      {4, 1, 11, 0},  {4, 19, 11, 0},  {4, 20, 15, 0},  {5, 4, 11, 0},
      {5, 13, 10, 0}, {5, 14, 10, 0},  {5, 15, 11, 0},  {6, 13, 12, 0},
      {7, 11, 11, 0}, {7, 21, 9, 0},   {7, 23, 11, 0},  {7, 29, 15, 0},
      {8, 1, 15, 0},  {9, 1, 15, 4},   {10, 80, 15, 4}, {11, 3, 7, 1},
      {11, 42, 7, 1}, {12, 80, 7, 1},  {20, 1, 1, 1},   {20, 26, 1, 1},
      {21, 80, 1, 1}, {21, 27, 7, 1},  {22, 1, 15, 4},  {22, 78, 15, 4},
      {23, 1, 15, 0}, {24, 80, 15, 0}, {25, 1, 15, 0},  {25, 2, 0, 7},
      {25, 39, 0, 3},
  };
  for (const CellColour& c : colours) {
    EXPECT_EQ(ColourCells(con.screen(), c.row, c.column), Painted(c.fg, c.bg))
        << c.row << "," << c.column;
  }
  EXPECT_EQ(s.entry_text, "");
  EXPECT_EQ(s.menu_choice, 1);
  EXPECT_EQ(s.screen_status, kHersCol);
  EXPECT_EQ(con.foreground(), 7);
  EXPECT_EQ(con.background(), 1);
  EXPECT_EQ(con.MouseVisible(), pointer_was_visible);
}

TEST_F(AssetsScreenTest, StoringAnEntryChangesOneCell) {
  struct Case {
    int screen_row, column;
    const char* text;
    double stored;
    const char* text_after;
  } cases[] = {
      {kRealEstate, kCommonCol, "100000", 100000, "100000"},
      {kRealEstate, kHisCol, "12345678", 12345678, "12345678"},
      {kRealEstate, kHisCol, "123456789", 0, "123456789"},  // nine characters
      {kRealEstate, kHersCol, "-1234567", -1234567, "-1234567"},
      {kRealEstate, kHersCol, "-12345678", 0, "-12345678"},
      {kRealEstate, kCommonCol, "12.345", 12.34, "12.34"},
      {kRealEstate + 6, kHersCol, "1,500", 1, "1,500"},  // Other Investments
      {kMortgages, kCommonCol, "2500", -2500, "2500"},   // debits go negative
      {kMortgages, kHisCol, "-2500", -2500, "-2500"},
      {kMortgages + 3, kHersCol, "0.29", -0.29, "0.29"},  // Other Debts
  };
  for (const Case& c : cases) {
    const int row = c.screen_row - 10;
    const int owner = c.column == kCommonCol ? kCommon
                      : c.column == kHisCol  ? kHisOwner
                                             : kHersOwner;
    for (int o = kCommon; o <= kHersOwner; ++o) Amount(row, o) = 5;
    Store(c.screen_row, c.column, c.text);
    EXPECT_DOUBLE_EQ(Amount(row, owner), c.stored) << c.text;
    for (int o = kCommon; o <= kHersOwner; ++o) {
      if (o == owner) continue;
      EXPECT_DOUBLE_EQ(Amount(row, o), row >= kFirstDebitRow ? -5 : 5)
          << c.text << " owner " << o;
    }
    EXPECT_EQ(s.entry_text, c.text_after);
    EXPECT_EQ(s.screen_status, c.column);
    for (int o = kCommon; o <= kHersOwner; ++o) Amount(row, o) = 0;
  }
  Store(kRealEstate, 1, "99");  // not a cell of the grid
  Store(22, kCommonCol, "99");  // the Net Worth row
  Store(10, kCommonCol, "99");  // the heading
  for (int r = 1; r <= kNetWorthRow; ++r) {
    for (int o = kCommon; o <= kHersOwner; ++o) {
      EXPECT_EQ(Amount(r, o), 0) << r << "," << o;
    }
  }
}

TEST_F(AssetsScreenTest, DebitLowersNetWorth) {
  Draw();
  Store(kRealEstate, kHisCol, "250000");
  // clang-format off
  EXPECT_EQ(Row(22), "       Net Worth                      0.00         250,000.00             0.00  ");
  // clang-format on
  Store(kMortgages, kHisCol, "1000");
  EXPECT_DOUBLE_EQ(Amount(8, kHisOwner), -1000);
  // clang-format off
  EXPECT_EQ(Row(22), "       Net Worth                      0.00         249,000.00             0.00  ");
  // clang-format on
  EXPECT_EQ(At(22, 61).fg, 15);
  EXPECT_EQ(At(22, 61).bg, 4);
  EXPECT_EQ(con.foreground(), 7);
  EXPECT_EQ(con.background(), 1);
  // The cell typed into is left for the highlight to reprint.
  // clang-format off
  EXPECT_EQ(Row(kMortgages), "  Mortgages                           0.00               0.00             0.00  ");
  // clang-format on
}

TEST_F(AssetsScreenTest, GraphLengthsAndColours) {
  struct Case {
    const char* name;
    double common_asset, his_asset, hers_asset, common_debit, his_debit;
    float scale;
    BarPair combined, common, his, hers;
  } cases[] = {
      // clang-format off
      {"empty", 0, 0, 0, 0, 0, 1, {}, {}, {}, {}},
      {"common assets only", 100000, 0, 0, 0, 0, 2000,
       {50, kGreenBar, 0, kRedBar}, {50, kGreenBar, 0, kRedBar}, {}, {}},
      {"equal", 100000, 0, 0, 100000, 0, 2000,
       {50, kBlueBar, 50, kBlueBar}, {50, kBlueBar, 50, kBlueBar}, {}, {}},
      {"a quarter cell apart", 100000, 0, 0, 99500, 0, 2000,
       {50, kBlueBar, 50, kBlueBar}, {50, kBlueBar, 50, kBlueBar}, {}, {}},
      {"1.5 cells apart", 100000, 0, 0, 97000, 0, 2000,
       {50, kGreenBar, 48, kRedBar}, {50, kGreenBar, 48, kRedBar}, {}, {}},
      {"debits larger", 0, 20000, 0, 0, 80000, 1600,
       {50, kRedBar, 12, kGreenBar}, {}, {50, kRedBar, 12, kGreenBar}, {}},
      {"split owners", 30000, 10000, 60000, 0, 50000, 2000,
       {50, kGreenBar, 25, kRedBar}, {15, kGreenBar, 0, kRedBar},
       {25, kRedBar, 5, kGreenBar}, {30, kGreenBar, 0, kRedBar}},
      // Combined assets below 0 and no debits: scale 1, nothing drawn.
      {"negative assets", -500, -100, 0, 0, 0, 1,
       {0, kRedBar, 0, kGreenBar}, {0, kRedBar, 0, kGreenBar}, {0, kRedBar, 0, kGreenBar}, {}},
      // An owner beyond the Combined figure stays inside the frame.
      {"owners cancel", 1000, -1000, 0, 0, 0, 1,
       {0, kBlueBar, 0, kBlueBar}, {50, kGreenBar, 0, kRedBar}, {0, kRedBar, 0, kGreenBar}, {}},
      // clang-format on
  };
  for (const Case& c : cases) {
    CaseFile file;
    file.assets_table(1, kCommon, kDataLine) = c.common_asset;
    file.assets_table(3, kHisOwner, kDataLine) = c.his_asset;
    file.assets_table(7, kHersOwner, kDataLine) = c.hers_asset;
    // Debits count by magnitude, whichever sign they carry.
    file.assets_table(8, kCommon, kDataLine) = -c.common_debit;
    file.assets_table(11, kHisOwner, kDataLine) = c.his_debit;
    const AssetsBars bars = AssetsBarLengths(file);
    EXPECT_EQ(bars.scale, c.scale) << c.name;
    const BarPair* want[4] = {&c.combined, &c.common, &c.his, &c.hers};
    for (int i = 0; i < 4; ++i) {
      EXPECT_EQ(bars.pair[i].long_length, want[i]->long_length)
          << c.name << " pair " << i;
      EXPECT_EQ(bars.pair[i].short_length, want[i]->short_length)
          << c.name << " pair " << i;
      EXPECT_EQ(bars.pair[i].long_colour, want[i]->long_colour)
          << c.name << " pair " << i;
      EXPECT_EQ(bars.pair[i].short_colour, want[i]->short_colour)
          << c.name << " pair " << i;
    }
  }
}

TEST_F(AssetsScreenTest, GraphFollowsAStore) {
  Draw();
  Store(kRealEstate, kCommonCol, "100000");
  Store(kMortgages, kCommonCol, "97000");
  const std::string dotted =
      "┤∙∙∙∙∙∙∙∙∙│∙∙∙∙∙∙∙∙∙│∙∙∙∙∙∙∙∙∙│∙∙∙∙∙∙∙∙∙│∙∙∙∙∙∙∙∙∙│ ";
  EXPECT_EQ(Row(2), "            Combined Total  ┤" + Bar(50) + " ");
  EXPECT_EQ(Row(3), "                    Common  ┤" + Bar(50) + " ");
  EXPECT_EQ(Row(4), "ASSETS .vs. DEBITS     His  " + dotted);
  EXPECT_EQ(Row(5), "   Assets  (■■)       Hers  " + dotted);
  // Green with its first 48 cells red (the debits).
  for (int row : {2, 3}) {
    EXPECT_EQ(At(row, 30).fg, kRedBar);
    EXPECT_EQ(At(row, 77).fg, kRedBar);
    EXPECT_EQ(At(row, 78).fg, kGreenBar);
    EXPECT_EQ(At(row, 79).fg, kGreenBar);
    EXPECT_EQ(At(row, 79).bg, 0);
  }
  // clang-format off
  EXPECT_EQ(Row(22), "       Net Worth                  3,000.00               0.00             0.00  ");
  // clang-format on

  // The debit cut to 99,500: a quarter cell apart, both bars blue.
  Store(kMortgages, kCommonCol, "99500");
  EXPECT_EQ(Row(2), "            Combined Total  ┤" + Bar(50) + " ");
  EXPECT_EQ(At(2, 30).fg, kBlueBar);
  EXPECT_EQ(At(2, 79).fg, kBlueBar);
  // The frame's bottom line survives the refresh.
  // clang-format off
  EXPECT_EQ(Row(6), "   Debits  (■■)             └─────────┴─────────┴─────────┴─────────┴─────────┘ ");
  // clang-format on
}

TEST_F(AssetsScreenTest, RetrievalMarkerRecomputesOnly) {
  Amount(1, kCommon) = 5000;
  Amount(9, kCommon) = 750;  // a debit read with the wrong sign
  Amount(2, kHersOwner) = 40;
  s.case_file.RetrievalMarker() = kRetrievalMarker;
  con.SetColours(2, 5);  // recomputing leaves the colours alone
  const CellScreen before = con.screen();
  for (double status : {kStatusDraw, kStatusStore}) {
    s.screen_status = status;
    s.screen_state(kCursorRow) = kRealEstate;
    s.screen_state(kDataColumn) = kCommonCol;
    s.entry_text = "1";
    s.menu_choice = 0;
    AssetsScreen(s);
    EXPECT_EQ(con.foreground(), 2);
    EXPECT_EQ(con.background(), 5);
    EXPECT_EQ(con.screen(), before);
    EXPECT_EQ(Amount(1, kCommon), 5000);
    EXPECT_EQ(Amount(9, kCommon), -750);
    EXPECT_EQ(Amount(kNetWorthRow, kCommon), 4250);
    EXPECT_EQ(Amount(kNetWorthRow, kHersOwner), 40);
    EXPECT_EQ(s.entry_text, "1");
    EXPECT_EQ(s.menu_choice, 0);
    EXPECT_EQ(s.screen_status, kCommonCol);
  }
}

}  // namespace
}  // namespace halvero
