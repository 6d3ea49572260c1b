#include "widgets/popup_menu.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "console/console.h"
#include "console/cp437.h"
#include "console/keys.h"
#include "console/screen_test_support.h"
#include "console/script_terminal.h"
#include "model/shared.h"

namespace halvero {
namespace {

constexpr std::string_view kMainLines[] = {
    " COUPLECASHPLAN - MAIN MENU ",
    " ========================== ",
    " DATA SCREENS ALL (enter, review, or modify any data) ",
    " CHILDREN'S DATA (expenses) ONLY ",
    " ASSETS/DEBITS DATA ONLY ",
    " FINANCIALS DATA (Monthly/Annual) ONLY ",
    " PRINT REPORT (printer on-line with paper?) ",
    " RETRIEVE DATA (input) FILE (*.ATT) ",
    " SAVE DATA (output) FILE (*.ATT) ",
    " END, FINISH, STOP, RETURN TO 'DOS' ",
    " HELP SCREEN ",
    " Introductory Tutorial ",
};
constexpr std::string_view kPrintLines[] = {
    "     PRINT-OUTS AVAILABLE     ",
    " **************************** ",
    " SUMMARY REPORT- 1 page ",
    " DETAILED REPORT ",
    " EXIT TO PROGRAM ",
};
constexpr std::string_view kHelpLines[] = {
    " INFORMATION & WORK SCREENS ",
    " **************************  ",
    " INTRODUCTION ",
    " GENERAL HELP (FUNCTION KEYS, Etc.) ",
    " MAIN MENU - Explanation ",
    " RETRIEVE or SAVE Data Files - Explanation ",
    " BAR Graphs - Explanation ",
    " CHILDREN'S EXPENSES - Explanation ",
    " ASSETS/DEBITS - Explanation ",
    " FINANCIALS (Monthly/Annual) Explanation ",
    " 1. Sale of House              ",
    " 2. Deductions & Filing Status ",
    " 3. Federal & State Tax Rates  ",
    " EXIT TO PROGRAM ",
};
constexpr std::string_view kMessageLines[] = {
    "",
    " This program may help sort out  the marital finances of divorce.  ",
    " It has been thoroughly tested, but, no claims are made regarding  ",
    " legal, tax, or numerical accuracy.   Be advised that an attorney  ",
    " and accountant should always review legal and financial matters.  ",
    " All conclusions, decisions, etc., are the user's responsibility.  ",
    "",
    "                                     Press any key to continue...  ",
};

constexpr int kMainMoving[] = {7, 11};
constexpr std::string_view kMainFooter[] = {
    " First time users should press \"I\" for overview of program and keys! ",
    " Mouse operational only if \"mouse\" software present on user's system.",
};

// One menu of each kind as the widget sees it: a fixture in the shape of
// the program's menus (the main menu as it had twelve lines), not the menus
// themselves; their owners test those.
const MenuSpec& SpecFor(int kind) {
  static constexpr MenuSpec kMessage{kMessageLines, 2,       4,      76,
                                     {15, 5},       {15, 5}, {7, 0}, 3,
                                     {15, 5},       {15, 5}, 0};
  static constexpr MenuSpec kMain{
      kMainLines, 5,       11,  71,          {15, 1}, {15, 1}, {1, 7},     3,
      {14, 1},    {17, 7}, 300, kMainMoving, "",      {},      kMainFooter};
  static constexpr MenuSpec kPrint{
      kPrintLines, 3, 5, 37, {4, 4}, {15, 4}, {0, 7}, 3, {14, 4}, {16, 7}, 130};
  static constexpr MenuSpec kHelp{
      kHelpLines, 8,      28,      75,  {1, 7}, {0, 7},           {7, 0},
      3,          {1, 7}, {23, 0}, 380, {},     " GENERAL HELP ", {19, 7}};
  switch (kind) {
    case kPopupMessage:
      return kMessage;
    case kPopupMainMenu:
      return kMain;
    case kPopupPrintMenu:
      return kPrint;
    default:
      return kHelp;
  }
}

class PopupMenuTest : public ::testing::Test {
 protected:
  PopupMenuTest() : con_(term_), s_(con_) {
    int result = 0;
    con_.MouseReset(result);
    con_.MouseShow();
  }

  // Runs the menu on the keys queued in term_; returns MenuChoice.
  double Run(int kind) {
    if (kind == kPopupMainMenu) con_.SetColours(3, 3);
    PopupMenu(s_, kind, SpecFor(kind));
    return s_.menu_choice;
  }

  // The item whose text shows in highlight colours (0 when none or several).
  int Highlighted(int kind) const {
    const MenuSpec& k = SpecFor(kind);
    const double centre = (kind == kPopupMainMenu || kind == kPopupMessage)
                              ? 40.0
                              : (k.left + k.right) / 2.0;
    int found = 0;
    for (int item = k.first_item; item <= static_cast<int>(k.lines.size());
         ++item) {
      const std::string_view text = k.lines[static_cast<std::size_t>(item - 1)];
      const int col =
          RoundHalfEven(centre - static_cast<double>(text.size()) / 2 + 0.5);
      const Cell& cell = con_.screen().at(k.top + item, col);
      if (cell.fg == k.highlight.fg && cell.bg == k.highlight.bg) {
        if (found != 0) return 0;
        found = item;
      }
    }
    return found;
  }

  ScriptTerminal term_;
  Console con_;
  Shared s_;
};

TEST_F(PopupMenuTest, MainMenuScreen) {
  term_.Key(kScanDown);
  EXPECT_THROW(Run(kPopupMainMenu), ScriptEnded);
  const CellScreen& scr = con_.screen();
  const std::string blank(80, ' ');
  EXPECT_EQ(scr.RowText(4), blank);
  // clang-format off
  EXPECT_EQ(scr.RowText(5),  "           ╔════════════════════════════════════════════════════════╗           ");
  EXPECT_EQ(scr.RowText(6),  "           ║              COUPLECASHPLAN - MAIN MENU                ║           ");
  EXPECT_EQ(scr.RowText(8),  "           ║  DATA SCREENS ALL (enter, review, or modify any data)  ║           ");
  EXPECT_EQ(scr.RowText(17), "           ║                 Introductory Tutorial                  ║           ");
  EXPECT_EQ(scr.RowText(18), "           ╚════════════════════════════════════════════════════════╝           ");
  // clang-format on
  EXPECT_EQ(scr.RowText(19), blank);
  // clang-format off
  EXPECT_EQ(scr.RowText(22), "       First time users should press \"I\" for overview of program and keys!      ");
  EXPECT_EQ(scr.RowText(23), "       Mouse operational only if \"mouse\" software present on user's system.     ");
  // clang-format on

  // The screen was cleared in the caller's cyan; the box is white on blue.
  EXPECT_EQ(scr.at(1, 1), (Cell{' ', 3, 3}));
  EXPECT_EQ(scr.at(5, 11), (Cell{' ', 15, 1}));
  EXPECT_EQ(scr.at(5, 12).fg, 15);
  EXPECT_EQ(scr.at(5, 71), (Cell{' ', 3, 3}));  // no shadow beside the top
  // The black shadow: two columns right of rows 6-18, then row 19.
  for (int r = 6; r <= 18; ++r) {
    EXPECT_EQ(scr.at(r, 71), (Cell{' ', 1, 0})) << r;
    EXPECT_EQ(scr.at(r, 72), (Cell{' ', 1, 0})) << r;
    EXPECT_EQ(scr.at(r, 73).bg, 3) << r;
  }
  EXPECT_EQ(scr.at(19, 12).bg, 3);
  for (int c = 13; c <= 72; ++c) EXPECT_EQ(scr.at(19, c), (Cell{' ', 1, 0}));
  EXPECT_EQ(scr.at(19, 73).bg, 3);

  // After Down: item 4 highlighted 1 on 7, its letter 17 on 7; the others'
  // letters 14 on 1 on items in 15 on 1.
  EXPECT_EQ(Highlighted(kPopupMainMenu), 4);
  EXPECT_EQ(scr.at(9, 24), (Cell{' ', 1, 7}));
  EXPECT_EQ(scr.at(9, 25), (Cell{'C', 17, 7}));
  EXPECT_EQ(scr.at(8, 15), (Cell{'D', 14, 1}));
  EXPECT_EQ(scr.at(8, 16), (Cell{'A', 15, 1}));
  const struct {
    int row, col;
    char letter;
  } kLetters[] = {{10, 29, 'A'}, {11, 22, 'F'}, {12, 19, 'P'}, {13, 23, 'R'},
                  {14, 25, 'S'}, {15, 23, 'E'}, {16, 35, 'H'}, {17, 30, 'I'}};
  for (const auto& l : kLetters) {
    EXPECT_EQ(scr.at(l.row, l.col),
              (Cell{static_cast<std::uint8_t>(l.letter), 14, 1}))
        << l.letter;
  }
  // The footer in light cyan on black from column 7.
  EXPECT_EQ(scr.at(22, 6).bg, 3);
  EXPECT_EQ(ColourCells(scr, 22, 7, 69), Painted(11, 0, 69));
  EXPECT_EQ(ColourCells(scr, 23, 7, 69), Painted(11, 0, 69));
  EXPECT_EQ(scr.at(23, 76).bg, 3);
}

TEST_F(PopupMenuTest, FirstItemShowsPlainHighlightUntilTheFirstKey) {
  EXPECT_THROW(Run(kPopupMainMenu), ScriptEnded);
  EXPECT_EQ(Highlighted(kPopupMainMenu), 3);
  EXPECT_EQ(con_.screen().at(8, 15), (Cell{'D', 1, 7}));
  // A printable key that chooses nothing redraws the letters.
  term_.Type("x");
  EXPECT_THROW(Run(kPopupMainMenu), ScriptEnded);
  EXPECT_EQ(con_.screen().at(8, 15), (Cell{'D', 17, 7}));
}

// Row 24 tells the outcome of the last action until the next key, centred
// in the footer's colours; a line of 80 fills the row, a longer one is cut
// from the left to fit.
TEST_F(PopupMenuTest, StatusLineShowsUntilTheNextKey) {
  struct Case {
    std::string status;
    std::string row;
  } cases[] = {
      {"Saved /home/ann/SMITH.ATT", std::string(26, ' ') +
                                        " Saved /home/ann/SMITH.ATT " +
                                        std::string(27, ' ')},
      {"Retrieved /" + std::string(70, 'd') + "/SMITH.ATT",
       " ..." + std::string(65, 'd') + "/SMITH.ATT "},
      {"Unsaved case kept in ~/.local/state/halvero/12132027.ATT: RETRIEVE "
       "it from there",
       "Unsaved case kept in ~/.local/state/halvero/12132027.ATT: RETRIEVE "
       "it from there"},
      {"Retrieved /" + std::string(58, 'd') + "/SMITH.ATT",
       "Retrieved /" + std::string(58, 'd') + "/SMITH.ATT "},
  };
  for (const Case& c : cases) {
    s_.status_line = c.status;
    EXPECT_THROW(Run(kPopupMainMenu), ScriptEnded);
    const CellScreen& scr = con_.screen();
    EXPECT_EQ(scr.RowText(24), c.row);
    const std::size_t first = c.row.find_first_not_of(' ');
    const int col = static_cast<int>(first) + 1;  // the first letter
    if (col > 1) {
      EXPECT_EQ(scr.at(24, col - 1), (Cell{' ', 11, 0}));
    }
    EXPECT_EQ(scr.at(24, col).fg, 11);
    EXPECT_EQ(scr.at(24, col).bg, 0);
    EXPECT_EQ(scr.RowText(25), std::string(80, ' '));
    EXPECT_EQ(s_.status_line, c.status);  // not yet read
    // The next key takes it away and leaves the row as the screen was.
    term_.Key(kScanDown);
    EXPECT_THROW(Run(kPopupMainMenu), ScriptEnded);
    EXPECT_EQ(scr.RowText(24), std::string(80, ' '));
    EXPECT_EQ(scr.at(24, 40), (Cell{' ', 3, 3}));
    EXPECT_EQ(s_.status_line, "");
  }
}

TEST_F(PopupMenuTest, MessageBoxDrawsAndReturnsAtOnce) {
  con_.SetColours(7, 7);
  con_.ArmHotKey(HotKey::kF1);
  s_.menu_choice = 5;
  EXPECT_EQ(Run(kPopupMessage), 0);  // no key was read: the script is empty
  EXPECT_FALSE(con_.IsArmed(HotKey::kF1));
  EXPECT_FALSE(con_.MouseVisible());
  const CellScreen& scr = con_.screen();
  EXPECT_EQ(scr.RowText(1), std::string(80, ' '));
  EXPECT_EQ(scr.at(1, 1), (Cell{' ', 7, 7}));
  EXPECT_EQ(
      scr.RowText(2),
      "   " +
          Cp437ToUtf8(" " + Glyphs(201) + Glyphs(205, 68) + Glyphs(187) + " ") +
          "     ");
  // clang-format off
  EXPECT_EQ(scr.RowText(4),  "    ║  This program may help sort out  the marital finances of divorce.  ║      ");
  EXPECT_EQ(scr.RowText(10), "    ║                                      Press any key to continue...  ║      ");
  // clang-format on
  EXPECT_EQ(scr.at(4, 8), (Cell{'T', 15, 5}));
  EXPECT_EQ(scr.at(12, 6), (Cell{' ', 1, 0}));
  EXPECT_EQ(scr.at(12, 5), (Cell{' ', 7, 7}));
}

TEST_F(PopupMenuTest, HelpMenuTitleOnTheFrameAndCentring) {
  term_.Key(kScanDown).Key(kScanUp).Key(kKeyEsc);
  con_.SetColours(7, 1);
  con_.ClearScreen();
  EXPECT_EQ(Run(kPopupHelpMenu), 0);
  const CellScreen& scr = con_.screen();
  // " GENERAL HELP " on the top frame row from column 45, blinking cyan.
  EXPECT_EQ(scr.RowText(8).substr(0, 27), std::string(27, ' '));
  EXPECT_EQ(Cp437ToUtf8(scr.RowBytes(8).substr(44, 14)), " GENERAL HELP ");
  EXPECT_EQ(scr.at(8, 44).ch, 205);
  EXPECT_EQ(scr.at(8, 59).ch, 205);
  EXPECT_EQ(ColourCells(scr, 8, 45, 14), Painted(19, 7, 14));
  // Drawn over the screen below, which stays around the box.
  EXPECT_EQ(scr.at(9, 27), (Cell{' ', 7, 1}));
  EXPECT_EQ(scr.RowBytes(19).substr(35, 32),
            " 1. Sale of House               ");
  EXPECT_EQ(scr.at(19, 37), (Cell{'1', 1, 7}));
  EXPECT_EQ(scr.at(11, 46), (Cell{'I', 23, 0}));  // highlighted item 3
  EXPECT_EQ(scr.at(12, 35), (Cell{'G', 1, 7}));
}

TEST_F(PopupMenuTest, PrintMenuCentresOnItsOwnBox) {
  term_.Key(kScanUp).Key(kScanDown).Click(7, 17, true);
  EXPECT_EQ(Run(kPopupPrintMenu), 0);
  const std::string row7 = con_.screen().RowBytes(7);
  // 17 characters on column 21 start at 13; 24 characters (9.5) at 10.
  EXPECT_EQ(row7.substr(12, 17), " DETAILED REPORT ");
  EXPECT_EQ(con_.screen().RowBytes(6).substr(9, 24),
            " SUMMARY REPORT- 1 page ");
  EXPECT_EQ(con_.screen().at(7, 14), (Cell{'D', 14, 4}));
  EXPECT_EQ(con_.screen().at(6, 11), (Cell{'S', 16, 7}));
  // The right button leaves in 7 on 1.
  EXPECT_EQ(con_.foreground(), 7);
  EXPECT_EQ(con_.background(), 1);
}

struct Case {
  const char* name;
  int kind;
  std::function<void(ScriptTerminal&)> keys;
  double choice;
  int highlighted;  // item highlighted when the menu returned
};

TEST_F(PopupMenuTest, KeysAndClicksChooseItems) {
  const Case kCases[] = {
      {"enter takes the first item", kPopupMainMenu,
       [](ScriptTerminal& t) { t.Key(kKeyEnter); }, 3, 3},
      {"down wraps in the print menu", kPopupPrintMenu,
       [](ScriptTerminal& t) {
         t.Key(kScanDown).Key(kScanDown).Key(kScanDown).Key(kKeyEnter);
       },
       3, 3},
      {"up from the first wraps to the last", kPopupPrintMenu,
       [](ScriptTerminal& t) { t.Key(kScanUp).Key(kKeyEnter); }, 5, 5},
      {"up wraps in the main menu", kPopupMainMenu,
       [](ScriptTerminal& t) { t.Key(kScanUp).Key(kScanUp).Key(kKeyEnter); },
       11, 11},
      {"s returns 3 without moving", kPopupPrintMenu,
       [](ScriptTerminal& t) { t.Key(kScanDown).Type("s"); }, 3, 4},
      {"E in upper case", kPopupPrintMenu,
       [](ScriptTerminal& t) { t.Type("E"); }, 5, 3},
      {"p moves the highlight, then returns 7", kPopupMainMenu,
       [](ScriptTerminal& t) { t.Type("p"); }, 7, 7},
      {"H moves the highlight, then returns 11", kPopupMainMenu,
       [](ScriptTerminal& t) { t.Type("H"); }, 11, 11},
      {"other main-menu letters do not move", kPopupMainMenu,
       [](ScriptTerminal& t) { t.Type("r"); }, 8, 3},
      {"i chooses the tutorial", kPopupMainMenu,
       [](ScriptTerminal& t) { t.Type("i"); }, 12, 3},
      {"no hot key: ignored", kPopupMainMenu,
       [](ScriptTerminal& t) { t.Type("xz9").Key(kScanDown).Key(kKeyEnter); },
       4, 4},
      {"esc, pgdn, right button do nothing in the main menu", kPopupMainMenu,
       [](ScriptTerminal& t) {
         t.Key(kKeyEsc).Key(kScanPgDn).Click(12, 38, true).Key(kKeyEnter);
       },
       3, 3},
      {"disarmed F1 and F3 are ignored keys", kPopupMainMenu,
       [](ScriptTerminal& t) {
         t.Key(kScanF1).Key(kScanF3).Key(kScanDown).Key(kKeyEnter);
       },
       4, 4},
      {"@ returns 12 in the help menu", kPopupHelpMenu,
       [](ScriptTerminal& t) { t.Type("@"); }, 12, 3},
      {"! returns 11", kPopupHelpMenu, [](ScriptTerminal& t) { t.Type("!"); },
       11, 3},
      {"3 returns 13", kPopupHelpMenu, [](ScriptTerminal& t) { t.Type("3"); },
       13, 3},
      {"e returns 14", kPopupHelpMenu, [](ScriptTerminal& t) { t.Type("e"); },
       14, 3},
      {"esc leaves the help menu", kPopupHelpMenu,
       [](ScriptTerminal& t) { t.Key(kScanDown).Key(kKeyEsc); }, 0, 4},
      {"pgdn leaves the help menu", kPopupHelpMenu,
       [](ScriptTerminal& t) { t.Key(kScanPgDn); }, 0, 3},
      {"right button leaves the help menu", kPopupHelpMenu,
       [](ScriptTerminal& t) { t.Click(15, 48, true); }, 0, 3},
      {"esc leaves the print menu", kPopupPrintMenu,
       [](ScriptTerminal& t) { t.Key(kKeyEsc); }, 0, 3},
      {"click in the main menu moves the highlight", kPopupMainMenu,
       [](ScriptTerminal& t) { t.Click(12, 38); }, 7, 7},
      {"click in the help menu returns at once", kPopupHelpMenu,
       [](ScriptTerminal& t) { t.Click(15, 48); }, 7, 3},
      {"click in the print menu", kPopupPrintMenu,
       [](ScriptTerminal& t) { t.Click(7, 17); }, 4, 3},
      {"click above the strip: first item", kPopupMainMenu,
       [](ScriptTerminal& t) { t.Click(2, 70); }, 3, 3},
      {"click below the strip: last item", kPopupMainMenu,
       [](ScriptTerminal& t) { t.Click(25, 1); }, 12, 12},
      {"the press position counts, not the release", kPopupMainMenu,
       [](ScriptTerminal& t) {
         t.Event(InputEvent::Mouse(false, true, 300, 72))
             .Event(InputEvent::Mouse(false, false, 300, 120));
       },
       5, 5},
  };
  for (const Case& c : kCases) {
    SCOPED_TRACE(c.name);
    c.keys(term_);
    EXPECT_EQ(Run(c.kind), c.choice);
    EXPECT_EQ(Highlighted(c.kind), c.highlighted);
    EXPECT_TRUE(term_.empty());
    EXPECT_TRUE(con_.MouseVisible());
  }
}

TEST_F(PopupMenuTest, ActsOnlyAfterTheButtonIsReleased) {
  term_.Event(InputEvent::Mouse(false, true, 300, 96));  // row 13: item 8
  EXPECT_THROW(Run(kPopupMainMenu), ScriptEnded);
  EXPECT_EQ(s_.menu_choice, 0);
  EXPECT_EQ(Highlighted(kPopupMainMenu), 3);
}

TEST_F(PopupMenuTest, HoldsThePointerToTheItemStrip) {
  const struct {
    int kind;
    int x, y;            // where the pointer is taken
    int held_x, held_y;  // where the strip holds it
    double choice;
  } kCases[] = {
      {kPopupMainMenu, 0, 0, 300, 56, 3},
      // The strip ends at the menu's last line: the twelfth of this one.
      {kPopupMainMenu, 639, 199, 300, 128, 12},
      {kPopupPrintMenu, 0, 0, 130, 40, 3},
      {kPopupPrintMenu, 639, 199, 130, 56, 5},
      {kPopupHelpMenu, 0, 0, 380, 80, 3},
      {kPopupHelpMenu, 639, 199, 380, 168, 14},
  };
  for (const auto& c : kCases) {
    SCOPED_TRACE(c.kind);
    term_.ClickPixel(c.x, c.y);
    EXPECT_EQ(Run(c.kind), c.choice);
    // The strip stays in force after the menu closes.
    term_.Event(InputEvent::Mouse(false, false, c.x, c.y));
    int left = 0, right = 0, x = 0, y = 0;
    con_.MouseStatus(left, right, x, y);
    EXPECT_EQ(x, c.held_x);
    EXPECT_EQ(y, c.held_y);
  }
}

TEST_F(PopupMenuTest, WorksWithoutAMouse) {
  term_.set_has_mouse(false);
  int result = 5;
  con_.MouseReset(result);
  EXPECT_EQ(result, 0);
  term_.Key(kScanDown).Key(kScanDown).Key(kKeyEnter);
  EXPECT_EQ(Run(kPopupMainMenu), 5);
}

TEST_F(PopupMenuTest, EntryHidesPointerDisarmsF1AndClearsTheChoice) {
  con_.ArmHotKey(HotKey::kF1);
  s_.menu_choice = 999;
  term_.Key(kScanF1);  // delivered as a key, so the script runs out after it
  EXPECT_THROW(Run(kPopupHelpMenu), ScriptEnded);
  EXPECT_FALSE(con_.IsArmed(HotKey::kF1));
  EXPECT_EQ(s_.menu_choice, 0);
  // A pointer the caller had hidden is shown while the menu waits.
  con_.MouseHide();
  term_.Key(kKeyEnter);
  Run(kPopupPrintMenu);
  EXPECT_TRUE(con_.MouseVisible());
}

TEST_F(PopupMenuTest, F9StillEndsTheProgramInAMenu) {
  con_.SetHotKey(HotKey::kF9, [this] { con_.EndProgram(); });
  con_.ArmHotKey(HotKey::kF9);
  term_.Key(kScanDown).Key(kScanF9);
  EXPECT_THROW(Run(kPopupMainMenu), ProgramEnd);
}

}  // namespace
}  // namespace halvero
