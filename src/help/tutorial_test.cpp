#include "help/tutorial.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "console/console.h"
#include "console/keys.h"
#include "console/script_terminal.h"
#include "help/tutorial_pages.h"
#include "model/case_file.h"
#include "model/shared.h"

namespace halvero {
namespace {

class TutorialTest : public ::testing::Test {
 protected:
  TutorialTest() {
    int mouse = 0;
    con.MouseReset(mouse);
    PutRowLabels(s.case_file);
    con.SetHotKey(HotKey::kF9, [this] { con.EndProgram(); });
    con.ArmHotKey(HotKey::kF9);
  }

  // Keys that take the tutorial from page 1 to page `page`.
  void To(int page) {
    if (page > 1) term.Type("x");
    for (int p = 2; p < page; ++p) term.Key(kScanPgDn);
  }
  std::string Row(int r) const { return con.screen().RowBytes(r); }
  const Cell& At(int r, int c) const { return con.screen().at(r, c); }
  static std::string Last(int page) {
    return std::string(TutorialPage(page).lines.back());
  }
  // The page on the screen is `page` when its last line stands at its row.
  bool Showing(int page) const {
    const TutorialPageText& p = TutorialPage(page);
    const int row = p.top + static_cast<int>(p.lines.size()) - 1;
    return Row(row).substr((80 - p.width) / 2 - 1, p.width) == Last(page);
  }

  ScriptTerminal term;
  Console con{term};
  Shared s{con};
};

// The five pages as data: placing, size, and the lines given word for word.
TEST(TutorialPagesTest, EveryPageAsSet) {
  struct Case {
    int page, top, width, n;
    int colours[5];  // body fg, bg; last line fg, bg; prompt fg
    std::vector<std::pair<int, std::string>> quoted;
  };
  const Case cases[] = {
      {1,
       2,
       70,
       21,
       {15, 1, 14, 1, 0},
       {{11,
         "  This program  was purposely designed  to look  and operate "
         "simple.  "},
        {12,
         "  However,  underneath is a lot of detailed calculation and "
         "support.  "},
        {13,
         "  It is self contained and no User Manual is required nor "
         "included.   "},
        {21,
         "                                        Press any key to "
         "continue...  "}}},
      {2,
       5,
       70,
       17,
       {14, 5, 15, 5, 27},
       {{14,
         "  The left mouse button can select a menu item  OR identify a "
         "column  "},
        {15,
         "  and row for data entry.  The right button mimics the [PgDn] "
         "key.    "},
        {17,
         "                                    Press  [PgDn]  for next "
         "page...   "}}},
      {3,
       4,
       68,
       18,
       {15, 4, 14, 4, 30},
       {{2,
         "  Since you are here, you successfully pressed [PgDn].  It's "
         "really "},
        {10,
         "  For convenience & flexibility,  all DATA screens are accessed "
         "via "},
        {11,
         "  the MAIN MENU while all WORK screens are through the DATA "
         "screens."},
        {18,
         "                      Press either [PgDn] or [Esc] for next "
         "page... "}}},
      {4,
       3,
       70,
       21,
       {15, 2, 11, 2, 27},
       {{2,
         " The remaining items to be discussed are help,  printing,  and "
         "files. "},
        {3,
         " Hopefully, the HELP screens (access via [F1] ) are self "
         "explanatory. "},
        {21,
         "   Press either [PgDn], [Esc], or Right Mouse Button for next "
         "page... "}}},
      {5,
       2,
       72,
       21,
       {11, 1, 15, 1, 31},
       {{11,
         "  This program is very helpful if you and your spouse understand "
         "that:  "},
        {16,
         "  Help decide YOUR OWN FATE based on YOUR OWN FINANCIAL FACTS.  "
         "        "},
        {18,
         "  Remember, this is only a program and is FOR GUIDANCE ONLY. It "
         "cannot  "},
        {19,
         "  substitute for a competent attorney and/or accountant.  GOOD "
         "LUCK !!  "},
        {21,
         "        Use [PgDn], [Esc], or Right Mouse Button to exit most "
         "screens.  "}}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.page);
    const TutorialPageText& p = TutorialPage(c.page);
    EXPECT_EQ(p.top, c.top);
    EXPECT_EQ(p.width, c.width);
    ASSERT_EQ(static_cast<int>(p.lines.size()), c.n);
    EXPECT_EQ(p.body, (ColourPair{c.colours[0], c.colours[1]}));
    EXPECT_EQ(p.last_line, (ColourPair{c.colours[2], c.colours[3]}));
    if (c.page > 1) {
      EXPECT_EQ(p.prompt, (ColourPair{c.colours[4], c.colours[3]}));
    }
    for (const auto& [line, text] : c.quoted) {
      EXPECT_EQ(p.lines[line - 1], text) << line;
    }
    for (std::string_view line : p.lines) EXPECT_EQ(line.size(), c.width + 0u);
    // The prompt is redrawn where the last line stands.
    if (c.page > 1) {
      EXPECT_EQ(p.prompt_row, c.top + c.n - 1);
      EXPECT_EQ(p.prompt_column, (80 - c.width) / 2);
    }
  }
  const std::string title(TutorialPage(1).lines[1]);
  const std::string name = "HALVERO.EXE----  TUTORIAL";
  const std::size_t at = title.find(name);
  ASSERT_NE(at, std::string::npos);
  EXPECT_LE(title.size() - at - name.size() - at, 1u);  // centred
  EXPECT_NE(TutorialPage(1).lines[7].find("The attorney cost $175 per hour."),
            std::string::npos);
}

TEST_F(TutorialTest, FirstPageOnWhiteAnyKeyGoesOnMouseDoesNot) {
  term.Click(5, 10).Click(5, 10, true);
  EXPECT_THROW(Tutorial(s), ScriptEnded);
  EXPECT_TRUE(Showing(1));
  // White behind, the page in white on blue, its last line yellow on blue.
  EXPECT_EQ(At(1, 1), (Cell{' ', 0, 7}));
  EXPECT_EQ(At(2, 5).bg, 1);
  EXPECT_EQ(At(3, 5).fg, 15);
  EXPECT_EQ(At(22, 5).fg, 14);
  EXPECT_EQ(At(23, 7).ch, 0xb2);  // bottom shadow

  term.Type("q");
  EXPECT_THROW(Tutorial(s), ScriptEnded);
  EXPECT_TRUE(Showing(2));
}

// Which keys turn pages 2-5, and the blinking prompt after the others.
TEST_F(TutorialTest, KeysThatTurnAPage) {
  struct Case {
    const char* name;
    std::function<void(ScriptTerminal&)> act;
    bool turns;
    bool prompt_blinks;
  };
  const Case cases[] = {
      {"Esc", [](ScriptTerminal& t) { t.Key(kKeyEsc); }, true, false},
      {"PgDn", [](ScriptTerminal& t) { t.Key(kScanPgDn); }, true, false},
      {"right button", [](ScriptTerminal& t) { t.Click(9, 9, true); }, true,
       false},
      {"Enter", [](ScriptTerminal& t) { t.Key(kKeyEnter); }, false, true},
      {"a letter", [](ScriptTerminal& t) { t.Type("n"); }, false, true},
      {"F5", [](ScriptTerminal& t) { t.Key(kScanF5); }, false, true},
      {"Down", [](ScriptTerminal& t) { t.Key(kScanDown); }, false, true},
      {"left button", [](ScriptTerminal& t) { t.Click(21, 10); }, false, false},
  };
  for (int page = 2; page <= 5; ++page) {
    const TutorialPageText& p = TutorialPage(page);
    for (const Case& c : cases) {
      SCOPED_TRACE(std::to_string(page) + " " + c.name);
      To(page);
      c.act(term);
      if (c.turns && page == 5) {  // the last page: the tutorial is over
        EXPECT_NO_THROW(Tutorial(s));
        continue;
      }
      EXPECT_THROW(Tutorial(s), ScriptEnded);
      EXPECT_TRUE(Showing(c.turns ? page + 1 : page));
      if (c.turns) continue;
      const Cell& prompt = At(p.prompt_row, p.prompt_column);
      if (c.prompt_blinks) {
        EXPECT_EQ(prompt.fg, p.prompt.fg);
        EXPECT_GE(prompt.fg, 16);
        EXPECT_EQ(con.foreground(), 3);
        EXPECT_EQ(con.background(), 3);
      } else {
        EXPECT_EQ(prompt.fg, p.last_line.fg);
      }
      EXPECT_EQ(prompt.bg, p.prompt.bg);
    }
  }
}

TEST_F(TutorialTest, BackdropsBehindEachPage) {
  s.case_file.financials_table(1, kHis, kAnnual, kDataLine) = 24000;
  s.case_file.financials_table(1, kHis, kMonthly, kDataLine) = 2000;
  To(2);
  EXPECT_THROW(Tutorial(s), ScriptEnded);
  // The FINANCIAL DATA screen with the case's amount, over blue.
  EXPECT_NE(Row(4).find("Salary & Other Income"), std::string::npos);
  EXPECT_NE(Row(4).find("24,000.00"), std::string::npos);
  EXPECT_EQ(At(5, 5).bg, 5);  // the page, magenta

  To(3);
  EXPECT_THROW(Tutorial(s), ScriptEnded);
  EXPECT_NE(Row(2).find("TAX YEAR"), std::string::npos);
  EXPECT_EQ(At(4, 6).bg, 4);

  To(4);
  EXPECT_THROW(Tutorial(s), ScriptEnded);
  EXPECT_EQ(At(1, 1), (Cell{' ', 0, 1}));
  EXPECT_EQ(At(3, 5).bg, 2);

  To(5);
  EXPECT_THROW(Tutorial(s), ScriptEnded);
  EXPECT_EQ(At(1, 1), (Cell{' ', 0, 7}));
  EXPECT_EQ(At(2, 4).bg, 1);
  EXPECT_EQ(At(2, 4).fg, 11);
}

TEST_F(TutorialTest, ReadsTheCaseAndChangesNothing) {
  CaseFile& c = s.case_file;
  c.financials_table(1, kHers, kAnnual, kDataLine) = 36000;
  c.financials_table(1, kHers, kMonthly, kDataLine) = 3000;
  c.financials_table(kBalanceRow, kHers, kAnnual, kDataLine) = 36000;
  c.financials_table(kBalanceRow, kHers, kMonthly, kDataLine) = 3000;
  c.deductions_table(2, kHers) = 1;
  const CaseFile before = c;
  To(5);
  term.Key(kKeyEsc);
  Tutorial(s);
  EXPECT_TRUE(term.empty());
  EXPECT_TRUE(c == before);
  EXPECT_EQ(s.screen_status, kStatusDraw);
}

TEST_F(TutorialTest, F9EndsTheProgramFromEveryPage) {
  for (int page = 1; page <= 5; ++page) {
    SCOPED_TRACE(page);
    To(page);
    term.Key(kScanF9);
    EXPECT_THROW(Tutorial(s), ProgramEnd);
    EXPECT_EQ(At(12, 40), (Cell{' ', 7, 0}));
  }
}

}  // namespace
}  // namespace halvero
