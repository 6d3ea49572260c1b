#include "help/help_menu.h"

#include <gtest/gtest.h>

#include <functional>
#include <map>
#include <string>
#include <utility>
#include <vector>

#include "console/console.h"
#include "console/keys.h"
#include "console/script_terminal.h"
#include "help/help_pages.h"
#include "model/shared.h"
#include "model/shipped_packs_test_support.h"
#include "widgets/menu_test_support.h"

namespace halvero {
namespace {

const std::string kShade2 = "\xb2\xb2";
const std::string kPress = "PRESS any key to return to the previous screen.";

class HelpMenuTest : public ::testing::Test {
 protected:
  HelpMenuTest() {
    int mouse = 0;
    con.MouseReset(mouse);
    con.SetColours(7, 1);
    con.ClearScreen();
  }

  // Chooses the page with hot letter `letter` and stops while it waits.
  void ShowWaiting(char letter) {
    term.Type(std::string(1, letter));
    EXPECT_THROW(HelpMenu(s), ScriptEnded);
  }

  std::string Row(int r) const { return con.screen().RowBytes(r); }
  // One letter per cell for its colour pair, '?' for a pair not named.
  std::string Colours(int r) const {
    static const std::map<std::pair<int, int>, char> kNames = {
        {{0, 7}, 'w'},  {{7, 7}, 'W'},  {{14, 5}, 't'}, {{11, 1}, 'b'},
        {{0, 0}, 's'},  {{14, 1}, 'y'}, {{7, 1}, 'g'},  {{15, 1}, 'd'},
        {{10, 1}, 'G'}, {{12, 1}, 'R'}, {{9, 1}, 'B'},  {{15, 5}, 'p'},
    };
    std::string out;
    for (int c = 1; c <= 80; ++c) {
      const Cell& cell = con.screen().at(r, c);
      const auto it = kNames.find({cell.fg, cell.bg});
      out += it == kNames.end() ? '?' : it->second;
    }
    return out;
  }
  static std::string Line(int item, int line) {
    return std::string(HelpPageFor(item).lines[line - 1]);
  }
  static std::string N(char c, int count) { return std::string(count, c); }

  ScriptTerminal term;
  Console con{term};
  Shared s{con};
};

// The numbered pages answer to their digits (and the keys above them); no
// two items share a letter.
TEST(HelpMenuSpecTest, EveryItemItsOwnLetter) {
  ExpectAUsableMenu(HelpMenuSpec(), 24);
}

TEST_F(HelpMenuTest, PanelBesideTheMenu) {
  term.Key(kKeyEsc);
  HelpMenu(s);
  EXPECT_EQ(Row(2),
            "                KEYS & BUTTONS                " + N(' ', 34));
  EXPECT_EQ(Colours(2), "gg" + N('p', 44) + N('g', 34));
  EXPECT_EQ(Row(4).substr(2, 46),
            " Left[\x1b] & Right[\x1a] Arrows---Change columns " + kShade2);
  EXPECT_EQ(Row(5).substr(2, 46),
            " Up[\x18] & Down[\x19] Arrows---------Change rows " + kShade2);
  EXPECT_EQ(Colours(5).substr(0, 48), "gg" + N('t', 44) + "ss");
  // The panel's bottom shadow shows left of the menu box on row 9.
  EXPECT_EQ(Row(9).substr(0, 27), "    " + N('\xb2', 23));
  EXPECT_EQ(Row(8).substr(44, 14), " GENERAL HELP ");
  // Esc leaves the menu without a page, pointer shown, colours 7 on 1.
  EXPECT_EQ(s.menu_choice, 0);
  EXPECT_TRUE(con.MouseVisible());
  EXPECT_EQ(con.foreground(), 7);
  EXPECT_EQ(con.background(), 1);
}

TEST_F(HelpMenuTest, ExitToProgramShowsNoPage) {
  term.Type("e");
  HelpMenu(s);
  EXPECT_TRUE(term.empty());
  EXPECT_EQ(s.menu_choice, 14);
  EXPECT_NE(Row(8).find(" GENERAL HELP "), std::string::npos);
}

TEST_F(HelpMenuTest, IntroductionRows3To23WithShadows) {
  ShowWaiting('I');
  EXPECT_EQ(Row(2), N(' ', 80));
  EXPECT_EQ(Colours(2), N('w', 80));
  EXPECT_EQ(Row(3), "  " + Line(3, 1) + "    ");
  EXPECT_EQ(Colours(3), "ww" + N('t', 74) + "wwww");
  EXPECT_EQ(Row(4), "  " + Line(3, 2) + kShade2 + "  ");
  EXPECT_EQ(Colours(4), "ww" + N('b', 74) + "ssww");
  EXPECT_EQ(Row(22), "  " + Line(3, 20) + kShade2 + "  ");
  EXPECT_EQ(Row(23), "  " + Line(3, 21) + kShade2 + "  ");
  EXPECT_EQ(Colours(23), "ww" + N('t', 74) + "ssww");
  EXPECT_EQ(Row(24), "    " + N('\xb2', 74) + "  ");
  EXPECT_EQ(Colours(24), "wwww" + N('s', 74) + "ww");
  EXPECT_EQ(Colours(25), N('w', 80));
}

TEST_F(HelpMenuTest, MainMenuPageEndsOnRow21ShadowOnRow22) {
  ShowWaiting('m');
  EXPECT_EQ(Row(2), "  " + Line(5, 1) + "    ");
  EXPECT_EQ(Colours(2), "ww" + N('t', 74) + "wwww");
  EXPECT_EQ(Colours(3), "ww" + N('b', 74) + "ssww");
  EXPECT_EQ(Row(21), "  " + Line(5, 20) + kShade2 + "  ");
  EXPECT_NE(Row(21).find(kPress), std::string::npos);
  EXPECT_EQ(Colours(21), "ww" + N('t', 74) + "ssww");
  EXPECT_EQ(Row(22), "    " + N('\xb2', 74) + "  ");
  EXPECT_EQ(Colours(22), "wwww" + N('s', 74) + "ww");
  EXPECT_EQ(Row(23), N(' ', 80));
  EXPECT_EQ(Colours(23), N('w', 80));
}

TEST_F(HelpMenuTest, GeneralHelpTwoPanelsSplitByAWhiteRow) {
  ShowWaiting('g');
  // Upper panel, rows 2-9: the comma note in title colours closes it.
  EXPECT_EQ(Row(2), "  " + Line(4, 1) + "    ");
  EXPECT_EQ(Colours(2), "ww" + N('t', 74) + "wwww");
  EXPECT_EQ(Colours(5), "ww" + N('b', 74) + "ssww");
  EXPECT_NE(Line(4, 8).find("comma"), std::string::npos);
  EXPECT_EQ(Row(9), "  " + Line(4, 8) + kShade2 + "  ");
  EXPECT_EQ(Colours(9), "ww" + N('t', 74) + "ssww");
  // Its shadow below, then the white row.
  EXPECT_EQ(Row(10), N(' ', 77) + "\xb2  ");
  EXPECT_EQ(Colours(10), "wwWW" + N('s', 74) + "ww");
  EXPECT_EQ(Row(11), N(' ', 80));
  EXPECT_EQ(Colours(11), "wwWW" + N('W', 74) + "ww");
  // Lower panel, rows 12-23, headed by the HOT keys in title colours.
  EXPECT_NE(Line(4, 11).find("HOT keys"), std::string::npos);
  EXPECT_EQ(Row(12), "  " + Line(4, 11) + "    ");
  EXPECT_EQ(Colours(12), "ww" + N('t', 74) + "WWww");
  EXPECT_EQ(Colours(13), "ww" + N('b', 74) + "ssww");
  EXPECT_EQ(Colours(23), "ww" + N('t', 74) + "ssww");
  EXPECT_EQ(Row(24), "    " + N('\xb2', 74) + "  ");
  // The arrows of the keys list are the code-page glyphs.
  EXPECT_NE(Row(3).find("Up[\x18] & Down[\x19]"), std::string::npos);
}

TEST_F(HelpMenuTest, BarGraphsSampleBarsAndSwatches) {
  ShowWaiting('b');
  const std::string sq = "\xfe\xfe";
  EXPECT_EQ(Row(14).substr(2, 74),
            Line(7, 13).substr(0, 18) +
                " Income more than Expenses   Income less than Expenses" +
                "  ");
  EXPECT_EQ(Colours(14), "ww" + N('b', 18) + N('g', 54) + "bbssww");
  EXPECT_EQ(Row(15).substr(20, 56), "  \xf9\xf9\xf9\xf9" + sq + N('\xfe', 19) +
                                        " " + N('\xfe', 23) + sq + "   ");
  EXPECT_EQ(Colours(15), "ww" + N('b', 20) + "dddd" + "GG" + N('R', 19) + "W" +
                             N('G', 23) + "RR" + "bbbssww");
  // Swatches in the text: green and red on row 10, blue on row 11, the
  // approximately-equal sign on rows 12 and 19.
  EXPECT_EQ(Row(10).substr(13, 2) + Row(10).substr(41, 2), sq + sq);
  EXPECT_EQ(Colours(10).substr(10, 36), "bbbGG" + N('b', 26) + "RRbbb");
  EXPECT_EQ(Row(11).substr(64, 2), sq);
  EXPECT_EQ(Colours(11).substr(64, 2), "BB");
  EXPECT_EQ(Row(12)[44], '\xf7');
  EXPECT_EQ(Row(17).substr(18, 2) + Row(17).substr(48, 2), sq + sq);
  EXPECT_EQ(Colours(17).substr(18, 2) + Colours(17).substr(48, 2), "RRGG");
  EXPECT_EQ(Row(19).substr(28, 2), sq);
  EXPECT_EQ(Colours(19).substr(28, 2), "BB");
  EXPECT_EQ(Row(19)[59], '\xf7');
}

TEST_F(HelpMenuTest, DeductionAndTaxRatePagesWarnInYellow) {
  for (const auto& [letter, row] :
       std::vector<std::pair<char, int>>{{'2', 19}, {'#', 18}}) {
    SCOPED_TRACE(letter);
    ShowWaiting(letter);
    EXPECT_EQ(Row(row).substr(2, 7), "WARNING");
    EXPECT_EQ(Colours(row).substr(0, 12), "wwyyyyyyybbb");
  }
}

// The pages on tax law name the years whose packs were found.
TEST_F(HelpMenuTest, TaxLawPagesNameTheKnownYears) {
  ShowWaiting('2');
  EXPECT_EQ(Row(18).substr(2, 74),
            "  2018).  Year packs known: none.                                "
            "         ");
  s.tax_packs = ShippedTaxPacks();
  ShowWaiting('#');
  EXPECT_EQ(Row(16).substr(2, 74),
            "  Year packs known: 2024, 2025 and 2026.                         "
            "         ");
}

// Which keys close a page: any key and the right button, never the left.
TEST_F(HelpMenuTest, KeysAndButtonsThatClosePage) {
  struct Case {
    const char* name;
    std::function<void(ScriptTerminal&)> act;
    bool closes;
  };
  const Case cases[] = {
      {"Esc", [](ScriptTerminal& t) { t.Key(kKeyEsc); }, true},
      {"Enter", [](ScriptTerminal& t) { t.Key(kKeyEnter); }, true},
      {"a letter", [](ScriptTerminal& t) { t.Type("q"); }, true},
      {"a space", [](ScriptTerminal& t) { t.Type(" "); }, true},
      {"F5", [](ScriptTerminal& t) { t.Key(kScanF5); }, true},
      {"PgDn", [](ScriptTerminal& t) { t.Key(kScanPgDn); }, true},
      {"right button", [](ScriptTerminal& t) { t.Click(12, 40, true); }, true},
      {"left button", [](ScriptTerminal& t) { t.Click(12, 40); }, false},
      {"left button twice",
       [](ScriptTerminal& t) { t.Click(3, 3).Click(23, 70); }, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    term.Type("f");
    c.act(term);
    if (c.closes) {
      EXPECT_NO_THROW(HelpMenu(s));
      EXPECT_TRUE(term.empty());
      EXPECT_TRUE(con.MouseVisible());
    } else {
      EXPECT_THROW(HelpMenu(s), ScriptEnded);
      EXPECT_NE(Row(2).find(Line(10, 1)), std::string::npos);  // still shown
    }
  }
}

TEST_F(HelpMenuTest, RightButtonClosesWhenReleased) {
  // Held down: the page is still waiting for the release.
  term.Type("a").Event(InputEvent::Mouse(true, true, 80, 80));
  EXPECT_THROW(HelpMenu(s), ScriptEnded);
  EXPECT_NE(Row(2).find(Line(9, 1)), std::string::npos);
}

// A held button keeps no key waiting: any key closes the page meanwhile.
TEST_F(HelpMenuTest, KeyClosesThePageWhileTheRightButtonIsHeld) {
  term.Type("a").Event(InputEvent::Mouse(true, true, 80, 80)).Type("x");
  HelpMenu(s);
  EXPECT_TRUE(term.empty());
}

// The eleven pages as data: size, first line as quoted, the PRESS line last,
// every line 74 characters, and the page on the screen with its shadow.
TEST(HelpPagesTest, EveryPageAsSet) {
  struct Case {
    int item, top, n, title;
    std::string first;
  };
  const Case cases[] = {
      {3, 3, 21, 2,
       "                       ******** INTRODUCTION ********                "
       "     "},
      {4, 2, 22, 2,
       "  The following keys are used to manipulate cursor, data, and/or "
       "screens: "},
      {5, 2, 20, 2,
       "                  COUPLECASHPLAN - MAIN MENU help screen             "
       "     "},
      {6, 2, 21, 2,
       "                    The RETRIEVE and SAVE files options              "
       "     "},
      {7, 2, 22, 2,
       "  The Bar Graphs in each DATA Screen show real time approximate "
       "results.  "},
      {8, 2, 22, 4,
       " CHILDREN EXPENSES data can be inserted as monthly or annual. The "
       "program "},
      {9, 2, 21, 3,
       "  The ASSETS and DEBITS data for the parties involved can be "
       "inserted     "},
      {10, 2, 21, 4,
       " The FINANCIAL screen sums income and expenses. Enter a monthly or "
       "annual "},
      {11, 2, 21, 3,
       "  This item is not included in any screen data, but it is important "
       "to    "},
      {12, 2, 22, 4,
       " The DEDUCTION WORK screen allows you to specify filing status, "
       "number of "},
      {13, 2, 22, 3,
       " The TAX RATE screen allows you to input the tax rates for the "
       "applicable "},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.item);
    const HelpPageText& page = HelpPageFor(c.item);
    EXPECT_EQ(page.top, c.top);
    EXPECT_EQ(page.title, c.title);
    ASSERT_EQ(static_cast<int>(page.lines.size()), c.n);
    EXPECT_EQ(page.lines.front(), c.first);
    const std::string last(page.lines.back());
    EXPECT_NE(last.find(kPress), std::string::npos);
    EXPECT_EQ(last.find_first_not_of(' '), last.find(kPress));
    for (std::string_view line : page.lines) {
      EXPECT_EQ(line.size(), 74u) << line;
      for (char ch : line) {
        const auto code = static_cast<unsigned char>(ch);
        EXPECT_TRUE((code >= 32 && code < 127) || (code >= 24 && code <= 27))
            << line;
      }
    }
  }
}

// The pages on tax law say which year's rules they carry.
TEST(HelpPagesTest, TaxLawPagesNameThe1991Rules) {
  for (int item : {11, 12, 13}) {
    std::string text;
    for (std::string_view line : HelpPageFor(item).lines) {
      text += std::string(line) + "\n";
    }
    EXPECT_NE(text.find("1991 rules"), std::string::npos) << item;
    EXPECT_NE(text.find("change"), std::string::npos) << item;
  }
}

}  // namespace
}  // namespace halvero
