#include "engine/screen_engine.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>

#include "console/screen_test_support.h"
#include "console/script_terminal.h"

namespace halvero {
namespace {

// Runs the engine on a key script over the real screen routines.
class EngineTest : public testing::Test {
 protected:
  EngineTest() {
    PutRowLabels(s.case_file);
    int mouse = 0;
    con.MouseReset(mouse);
  }

  // Starts on `screen`; a WORK code starts over the DATA cell `data_row`,
  // `data_column`.
  void On(int screen, int work = kWorkNone, int data_row = 0,
          int data_column = 0) {
    s.screen_state(kScreen) = screen;
    s.screen_state(kWorkCode) = work;
    s.screen_state(kDataRow) = s.screen_state(kSavedDataRow) = data_row;
    s.screen_state(kDataColumn) = s.screen_state(kSavedDataColumn) =
        data_column;
  }

  // True when the engine was left; false when it still waited for a key
  // at the end of the script.
  bool Run() {
    try {
      ScreenEngine(s);
      return true;
    } catch (const ScriptEnded&) {
      return false;
    }
  }

  int CursorRow() const { return s.screen_state(kNewRow); }
  int CursorColumn() const { return s.screen_state(kNewColumn); }
  std::string Text(int row, int column, int length) const {
    return con.screen().RowBytes(row).substr(column - 1, length);
  }

  ScriptTerminal term;
  Console con{term};
  Shared s{con};
};

struct MoveCase {
  const char* name;
  int screen;
  int work;
  const char* moves;
  int row;
  int column;
};

const MoveCase kMoves[] = {
    {"children Up wraps to last row", kScreenChildren, 0, "U", 11, 42},
    {"children Down from last row wraps", kScreenChildren, 0, "UD", 4, 42},
    {"children Right from last column wraps", kScreenChildren, 0, "RR", 4, 42},
    {"children Left from first column wraps", kScreenChildren, 0, "L", 4, 57},
    {"assets Down from last row wraps", kScreenAssets, 0, "UD", 11, 27},
    {"assets Right from last column wraps", kScreenAssets, 0, "RRR", 11, 27},
    {"assets Left wraps", kScreenAssets, 0, "LL", 11, 46},
    {"financials Down from last row wraps", kScreenFinancials, 0, "UDD", 5, 24},
    {"financials Right from last column wraps", kScreenFinancials, 0, "RRRR", 4,
     24},
    {"financials Left wraps", kScreenFinancials, 0, "L", 4, 66},
    {"children WORK Down from last line", kScreenChildren, kWorkChildren, "UD",
     3, 1},
    {"children WORK Right wraps to label", kScreenChildren, kWorkChildren,
     "RRR", 3, 1},
    {"children WORK Left to Monthly", kScreenChildren, kWorkChildren, "L", 3,
     61},
    {"assets WORK Right wraps", kScreenAssets, kWorkAssets, "RRRR", 3, 1},
    {"assets WORK Left to Hers", kScreenAssets, kWorkAssets, "UL", 22, 62},
    {"financials WORK Right wraps", kScreenFinancials, kWorkFinancials, "RRRRR",
     3, 1},
    {"financials WORK Left", kScreenFinancials, kWorkFinancials, "LL", 3, 52},
    {"deduction Down from 5 to 8", kScreenFinancials, kWorkDeduction, "DDDD", 8,
     45},
    {"deduction Up from 8 to 5", kScreenFinancials, kWorkDeduction, "DDDDU", 5,
     45},
    {"deduction Down from last row wraps", kScreenFinancials, kWorkDeduction,
     "UD", 2, 45},
    {"deduction Right wraps", kScreenFinancials, kWorkDeduction, "RR", 2, 45},
    {"deduction Left to HERS", kScreenFinancials, kWorkDeduction, "L", 2, 63},
    {"tax tables Down passes row 12", kScreenFinancials, kWorkTaxTables,
     "DDDDD", 13, 20},
    {"tax tables Up passes row 12", kScreenFinancials, kWorkTaxTables, "DDDDDU",
     11, 20},
    {"tax tables Down passes row 18", kScreenFinancials, kWorkTaxTables,
     "DDDDDDDDDD", 19, 20},
    {"tax tables Up passes row 18", kScreenFinancials, kWorkTaxTables,
     "DDDDDDDDDDU", 17, 20},
    {"tax tables Down from last row wraps", kScreenFinancials, kWorkTaxTables,
     "UD", 7, 20},
    {"tax tables Right from last column wraps", kScreenFinancials,
     kWorkTaxTables, "RRRRRR", 7, 20},
    {"tax tables Left wraps", kScreenFinancials, kWorkTaxTables, "L", 7, 66},
    {"file box Up from path to bottom row", kScreenRetrieveBox, 0, "U", 23, 10},
    {"file box Down from bottom row wraps", kScreenRetrieveBox, 0, "UD", 8, 10},
    {"file box path Right to sub-directories", kScreenRetrieveBox, 0, "R", 8,
     62},
    {"file box sub-directories Left to path", kScreenRetrieveBox, 0, "RL", 8,
     10},
    {"file box path Down to codeword", kScreenRetrieveBox, 0, "D", 10, 20},
    {"file box codeword Down to first file", kScreenRetrieveBox, 0, "DD", 13,
     10},
    {"file box codeword Up to path", kScreenRetrieveBox, 0, "DU", 8, 10},
    {"file box file list Up to codeword", kScreenRetrieveBox, 0, "DDRU", 10,
     20},
    {"file box Right from last file column", kScreenSaveBox, 0, "DDRRRRR", 13,
     62},
    {"file box Right from sub-directories wraps", kScreenSaveBox, 0, "DDRRRRRR",
     13, 10},
    {"file box bottom row right half", kScreenSaveBox, 0, "DDRRRDDDDDDDDDD", 23,
     62},
    {"file box bottom row left half", kScreenSaveBox, 0, "DDDDDDDDDDDD", 23,
     10},
    {"file box bottom row Right", kScreenSaveBox, 0, "UR", 23, 62},
};

TEST_F(EngineTest, ArrowKeysMoveWrapAndPassSkippedRows) {
  for (const MoveCase& c : kMoves) {
    ScriptTerminal t;
    Console console(t);
    Shared sh(console);
    PutRowLabels(sh.case_file);
    sh.screen_state(kScreen) = c.screen;
    sh.screen_state(kWorkCode) = c.work;
    sh.screen_state(kSavedDataRow) = sh.screen_state(kDataRow) =
        c.screen == kScreenAssets ? 11 : 4;
    for (char m : std::string(c.moves)) {
      t.Key(m == 'U'   ? kScanUp
            : m == 'D' ? kScanDown
            : m == 'L' ? kScanLeft
                       : kScanRight);
    }
    EXPECT_THROW(ScreenEngine(sh), ScriptEnded) << c.name;
    EXPECT_EQ(sh.screen_state(kNewRow), c.row) << c.name;
    EXPECT_EQ(sh.screen_state(kNewColumn), c.column) << c.name;
  }
}

TEST_F(EngineTest, StartSetsUpGridAndArmsHotKeys) {
  On(kScreenFinancials);
  EXPECT_FALSE(Run());
  const ScreenState& st = s.screen_state;
  EXPECT_EQ(st(kInitialRow), 4);
  EXPECT_EQ(st(kInitialColumn), 24);
  EXPECT_EQ(st(kFirstRow), 4);
  EXPECT_EQ(st(kLastRow), 23);
  for (int i = 0; i < 8; ++i) EXPECT_EQ(st(kSkipPairs + i), 4);
  const int columns[] = {24, 38, 52, 66, 66, 66, 66, 66};
  for (int i = 0; i < 8; ++i) EXPECT_EQ(st(kCursorColumns + i), columns[i]);
  EXPECT_EQ(st(kDataColumn), 24);
  EXPECT_EQ(st(kCursorRow), 4);
  EXPECT_TRUE(con.IsArmed(HotKey::kF1));
  EXPECT_TRUE(con.IsArmed(HotKey::kF3));
  // The first cell is shown highlighted.
  EXPECT_EQ(con.screen().at(4, 30).fg, 1);
  EXPECT_EQ(con.screen().at(4, 30).bg, 7);
}

TEST_F(EngineTest, TypedKeysBuildEntryTextTabIgnoredExtendedKeyAppended) {
  On(kScreenChildren);
  term.Type("1").Key(kKeyTab).Type("2").Key(kScanHome);
  EXPECT_FALSE(Run());
  EXPECT_EQ(s.entry_text, std::string("12") + ExtendedKey(kScanHome));
  EXPECT_EQ(s.entry_text.size(), 4u);
}

TEST_F(EngineTest, ChildrenAmountFollowsEveryKeyTyped) {
  On(kScreenChildren);
  EngineRun run(s);
  run.Start();
  const struct {
    int number;
    std::string key;
    const char* annual;   // highlighted, one column into the field
    const char* monthly;  // normal colours
    const char* total;
  } kSteps[] = {
      {0, "1", "         1.00", "          0.08", "          1.00"},
      {0, "2", "        12.00", "          1.00", "         12.00"},
      {0, "5", "       125.00", "         10.42", "        125.00"},
      {kKeyBackspace, "\b", "        12.00", "          1.00",
       "         12.00"},
  };
  for (const auto& step : kSteps) {
    SCOPED_TRACE(step.key);
    EXPECT_TRUE(run.HandleKey(step.number, step.key));
    EXPECT_EQ(Text(4, 43, 13), step.annual);
    EXPECT_EQ(con.screen().at(4, 43).fg, 1);
    EXPECT_EQ(con.screen().at(4, 43).bg, 7);
    EXPECT_EQ(Text(4, 57, 14), step.monthly);
    EXPECT_EQ(con.screen().at(4, 60).fg, 7);
    EXPECT_EQ(con.screen().at(4, 60).bg, 1);
    EXPECT_EQ(Text(12, 42, 14), step.total);
  }
  EXPECT_EQ(s.case_file.children_table(1, kAnnual, kDataLine), 12.0);
  EXPECT_EQ(s.entry_text, "12");
}

TEST_F(EngineTest, BackspaceOnAFreshCellStoresZero) {
  On(kScreenChildren);
  s.case_file.children_table(2, kMonthly, kDataLine) = 40;
  term.Key(kScanDown).Key(kScanRight).Key(kKeyBackspace);
  EXPECT_FALSE(Run());
  EXPECT_EQ(s.case_file.children_table(2, kMonthly, kDataLine), 0.0);
  EXPECT_EQ(Text(5, 58, 13), "         0.00");
}

TEST_F(EngineTest, ExtendedKeyCountsTowardsTheLengthLimit) {
  On(kScreenChildren);
  EngineRun run(s);
  run.Start();
  for (char c : std::string("12345")) run.HandleKey(0, std::string(1, c));
  run.HandleKey(kScanHome, ExtendedKey(kScanHome));
  EXPECT_EQ(s.case_file.children_table(1, kAnnual, kDataLine), 12345.0);
  run.HandleKey(0, "6");  // eight characters: too long for the Annual cell
  EXPECT_EQ(s.case_file.children_table(1, kAnnual, kDataLine), 0.0);
}

TEST_F(EngineTest, MovingEmptiesTheTextAndBackspaceStoresEmpty) {
  On(kScreenChildren);
  term.Type("12").Key(kScanDown).Key(kKeyBackspace);
  EXPECT_FALSE(Run());
  EXPECT_EQ(s.entry_text, "");
  EXPECT_EQ(s.screen_state(kCursorRow), 5);
}

struct LeaveCase {
  const char* name;
  int screen;
  int work;
  bool right_button;
  int key;
  std::string text;
  double status;
};

TEST_F(EngineTest, EscPgDnAndRightButtonLeave) {
  const LeaveCase kCases[] = {
      {"Esc on DATA", kScreenChildren, 0, false, kKeyEsc, "5\x1b",
       kStatusStore},
      {"PgDn on DATA", kScreenAssets, 0, false, kScanPgDn,
       "5" + ExtendedKey(kScanPgDn), kStatusStore},
      {"right button on DATA", kScreenFinancials, 0, true, 0, "5",
       kStatusStore},
      {"Esc on WORK", kScreenFinancials, kWorkFinancials, false, kKeyEsc,
       "5\x1b", kStatusStore},
      {"Esc in file box", kScreenRetrieveBox, 0, false, kKeyEsc, "5\x1b",
       kStatusLeft},
      {"right button in file box", kScreenSaveBox, 0, true, 0, "5",
       kStatusLeft},
  };
  for (const LeaveCase& c : kCases) {
    ScriptTerminal t;
    Console console(t);
    Shared sh(console);
    PutRowLabels(sh.case_file);
    int mouse = 0;
    console.MouseReset(mouse);
    sh.screen_state(kScreen) = c.screen;
    sh.screen_state(kWorkCode) = c.work;
    sh.screen_state(kSavedDataRow) = sh.screen_state(kDataRow) = 4;
    t.Type("5");
    if (c.right_button) {
      t.Click(12, 40, true);
    } else {
      t.Key(c.key);
    }
    ScreenEngine(sh);  // returns: the script was not used up
    EXPECT_EQ(sh.entry_text, c.text) << c.name;
    EXPECT_EQ(sh.screen_status, c.status) << c.name;
    EXPECT_TRUE(console.MouseVisible()) << c.name;
  }
}

TEST_F(EngineTest, LeftClickMovesCursorAndEmptiesText) {
  On(kScreenFinancials);
  term.Type("7").Click(10, 60);
  EXPECT_FALSE(Run());
  EXPECT_EQ(CursorRow(), 10);
  EXPECT_EQ(CursorColumn(), 52);
  EXPECT_EQ(s.entry_text, "");
  // The cell left behind is shown in normal colours again.
  EXPECT_EQ(con.screen().at(4, 30).fg, 7);
  EXPECT_EQ(con.screen().at(4, 30).bg, 1);
  EXPECT_EQ(con.screen().at(10, 60).bg, 7);
}

TEST_F(EngineTest, ClickIsConfinedToThePointerArea) {
  On(kScreenChildren);
  term.Click(1, 1);  // outside the grid: the pointer stays in the area
  EXPECT_FALSE(Run());
  EXPECT_EQ(CursorRow(), 4);
  EXPECT_EQ(CursorColumn(), 42);
}

struct MessageCase {
  const char* moves;
  const char* text;
  int fg;
  int row;
};

TEST_F(EngineTest, F5OnAlimonyAndChildSupportShowsBlinkingMessage) {
  const MessageCase kCases[] = {
      {"D", " No Alimony Work Screen - Only 1 Number ", 27, 5},
      {"DD", "  See CHILDREN'S EXPENSES - 1st Screen  ", 26, 6},
  };
  for (const MessageCase& c : kCases) {
    ScriptTerminal t;
    Console console(t);
    Shared sh(console);
    PutRowLabels(sh.case_file);
    sh.screen_state(kScreen) = kScreenFinancials;
    for (char m : std::string(c.moves)) t.Key(m == 'D' ? kScanDown : kScanUp);
    t.Key(kScanF5);
    EXPECT_THROW(ScreenEngine(sh), ScriptEnded);
    EXPECT_EQ(console.screen().RowBytes(2).substr(4, 40), c.text);
    EXPECT_EQ(console.screen().at(2, 5).fg, c.fg);
    EXPECT_EQ(console.screen().at(2, 5).bg, 0);
    EXPECT_EQ(sh.screen_state(kWorkCode), kWorkNone);
    EXPECT_EQ(sh.screen_state(kNewRow), c.row);
    EXPECT_EQ(sh.screen_state(kNewColumn), 24);
    EXPECT_EQ(console.foreground(), 7);
    EXPECT_EQ(console.background(), 1);
  }
}

TEST_F(EngineTest, F5OpensWorkScreensF7ReturnsToDataCell) {
  On(kScreenFinancials);
  // Federal Income Tax, HERS Annual.
  term.Key(kScanDown).Key(kScanDown).Key(kScanDown).Key(kScanRight);
  term.Key(kScanRight).Key(kScanF5);
  EXPECT_FALSE(Run());
  const ScreenState& st = s.screen_state;
  EXPECT_EQ(st(kWorkCode), kWorkDeduction);
  EXPECT_EQ(st(kDataRow), 7);
  EXPECT_EQ(st(kSavedDataRow), 7);
  EXPECT_EQ(st(kDataColumn), 52);
  EXPECT_EQ(st(kSavedDataColumn), 52);
  EXPECT_EQ(CursorRow(), 2);
  EXPECT_EQ(CursorColumn(), 45);
  EXPECT_EQ(st(kCursorColumns), 45);
  EXPECT_EQ(st(kSkipPairs), 5);
  EXPECT_EQ(st(kSkipPairs + 1), 8);
}

TEST_F(EngineTest, DeductionTaxTablesRoundTripKeepsDataCell) {
  On(kScreenFinancials);
  term.Key(kScanDown).Key(kScanDown).Key(kScanDown).Key(kScanRight);
  term.Key(kScanF5).Key(kScanF5);
  EXPECT_FALSE(Run());
  const ScreenState& st = s.screen_state;
  EXPECT_EQ(st(kWorkCode), kWorkTaxTables);
  EXPECT_EQ(CursorRow(), 7);
  EXPECT_EQ(CursorColumn(), 20);
  EXPECT_EQ(st(kDataColumn), 38);
  EXPECT_EQ(st(kDataRow), 7);
}

// Drives a whole F5, F5, F5, F7 round from one engine run.
TEST_F(EngineTest, F5ThreeTimesThenF7BackOnFederalIncomeTax) {
  On(kScreenFinancials);
  term.Key(kScanDown).Key(kScanDown).Key(kScanDown).Key(kScanRight);
  term.Key(kScanF5).Key(kScanF5).Key(kScanF5).Key(kScanDown);
  term.Key(kScanF7);
  EXPECT_FALSE(Run());
  const ScreenState& st = s.screen_state;
  EXPECT_EQ(st(kWorkCode), kWorkNone);
  EXPECT_EQ(st(kScreen), kScreenFinancials);
  EXPECT_EQ(CursorRow(), 7);
  EXPECT_EQ(CursorColumn(), 38);
  EXPECT_EQ(st(kCursorColumns), 24);
  EXPECT_EQ(st(kFirstRow), 4);
  EXPECT_EQ(st(kLastRow), 23);
  // The cursor cell on the Federal Income Tax row is highlighted.
  EXPECT_EQ(con.screen().at(7, 45).fg, 1);
  EXPECT_EQ(con.screen().at(7, 45).bg, 7);
}

TEST_F(EngineTest, TaxScreensRoundTripShowsEachScreenAndReturns) {
  On(kScreenFinancials);
  EngineRun run(s);
  run.Start();
  for (int i = 0; i < 3; ++i) run.HandleKey(kScanDown, ExtendedKey(kScanDown));
  const auto row_has = [this](int row, const std::string& text) {
    return con.screen().RowBytes(row).find(text) != std::string::npos;
  };
  ASSERT_TRUE(row_has(7, "Federal Income Tax"));
  run.HandleKey(kScanF5, ExtendedKey(kScanF5));
  EXPECT_TRUE(row_has(2, "TAX YEAR"));
  EXPECT_EQ(run.row(), 2);
  run.HandleKey(kScanF5, ExtendedKey(kScanF5));
  EXPECT_TRUE(row_has(3, "TAX TABLES"));
  EXPECT_EQ(run.row(), 7);
  EXPECT_EQ(run.column(), 20);
  run.HandleKey(kScanF5, ExtendedKey(kScanF5));
  EXPECT_TRUE(row_has(2, "TAX YEAR"));
  run.HandleKey(kScanF7, ExtendedKey(kScanF7));
  EXPECT_FALSE(row_has(2, "TAX YEAR"));
  EXPECT_TRUE(row_has(7, "Federal Income Tax"));
  EXPECT_EQ(run.row(), 7);
  EXPECT_EQ(run.column(), 24);
  EXPECT_EQ(ColourCells(con.screen(), 7, 24, 14), Painted(1, 7, 14));
}

TEST_F(EngineTest, WorkLinesCarriedBackWithF7) {
  On(kScreenChildren);
  EngineRun run(s);
  run.Start();
  run.HandleKey(kScanF5, ExtendedKey(kScanF5));  // WORK screen of "Food"
  ASSERT_EQ(s.screen_state(kWorkCode), kWorkChildren);
  run.HandleKey(kScanRight, ExtendedKey(kScanRight));
  for (char c : std::string("100")) run.HandleKey(0, std::string(1, c));
  EXPECT_EQ(Text(3, 42, 12), "      100.00");
  EXPECT_EQ(ColourCells(con.screen(), 3, 42, 12), Painted(1, 7, 12));
  run.HandleKey(kScanDown, ExtendedKey(kScanDown));
  for (char c : std::string("50")) run.HandleKey(0, std::string(1, c));
  term.Type("y");  // the carry-back question
  run.HandleKey(kScanF7, ExtendedKey(kScanF7));
  EXPECT_EQ(s.screen_state(kWorkCode), kWorkNone);
  EXPECT_EQ(s.case_file.children_table(1, kAnnual, kDataLine), 150.0);
  EXPECT_EQ(run.row(), 4);
  EXPECT_EQ(run.column(), 42);
  EXPECT_EQ(Text(4, 43, 13), "       150.00");
  EXPECT_EQ(ColourCells(con.screen(), 4, 43, 13), Painted(1, 7, 13));
  EXPECT_EQ(Text(12, 42, 14), "        150.00");
}

TEST_F(EngineTest, EscOnWorkScreenLeavesWithoutCarryBack) {
  On(kScreenAssets);
  term.Key(kScanF5).Key(kScanRight).Type("900").Key(kKeyEsc);
  EXPECT_TRUE(Run());
  EXPECT_EQ(s.case_file.assets_table(1, kCommon, 1), 900.0);
  EXPECT_EQ(s.case_file.assets_table(1, kCommon, kDataLine), 0.0);
}

TEST_F(EngineTest, F5OnOtherRowsOpensItemizingWorkScreens) {
  const struct {
    int screen;
    const char* moves;
    int work;
    int data_row;
  } kCases[] = {
      {kScreenChildren, "DD", kWorkChildren, 6},
      {kScreenAssets, "U", kWorkAssets, 21},
      {kScreenFinancials, "", kWorkFinancials, 4},
      {kScreenFinancials, "DDDDD", kWorkFinancials, 9},
      {kScreenFinancials, "DDDD", kWorkDeduction, 8},
  };
  for (const auto& c : kCases) {
    ScriptTerminal t;
    Console console(t);
    Shared sh(console);
    PutRowLabels(sh.case_file);
    sh.screen_state(kScreen) = c.screen;
    for (char m : std::string(c.moves)) t.Key(m == 'D' ? kScanDown : kScanUp);
    t.Key(kScanF5);
    // A second F5 leads nowhere from an itemizing WORK screen.
    if (c.work != kWorkDeduction) t.Key(kScanF5);
    EXPECT_THROW(ScreenEngine(sh), ScriptEnded);
    EXPECT_EQ(sh.screen_state(kWorkCode), c.work);
    EXPECT_EQ(sh.screen_state(kDataRow), c.data_row);
    EXPECT_EQ(sh.screen_state(kScreen), c.screen);
  }
}

TEST_F(EngineTest, F1HelpRedrawsWithCursorOnSameCell) {
  On(kScreenAssets);
  int help_shown = 0;
  con.SetHotKey(HotKey::kF1, [&] {
    ++help_shown;
    con.SetColours(7, 0);
    con.ClearScreen();
    s.menu_choice = kMenuRedraw;
  });
  term.Key(kScanDown).Key(kScanRight).Key(kScanF1);
  EXPECT_FALSE(Run());
  EXPECT_EQ(help_shown, 1);
  // The redraw consumed the help's request (the assets screen's full redraw
  // then leaves MenuChoice at 1).
  EXPECT_NE(s.menu_choice, kMenuRedraw);
  EXPECT_EQ(CursorRow(), 12);
  EXPECT_EQ(CursorColumn(), 46);
  EXPECT_EQ(con.screen().at(12, 50).fg, 1);
  EXPECT_EQ(con.screen().at(12, 50).bg, 7);
}

TEST_F(EngineTest, F1HelpOnWorkScreenRedrawsThatWorkScreen) {
  On(kScreenFinancials);
  con.SetHotKey(HotKey::kF1, [&] {
    con.SetColours(7, 0);
    con.ClearScreen();
    s.menu_choice = kMenuRedraw;
  });
  term.Key(kScanDown).Key(kScanDown).Key(kScanDown).Key(kScanF5);
  term.Key(kScanDown).Key(kScanLeft).Key(kScanF1);
  EXPECT_FALSE(Run());
  EXPECT_NE(con.screen().RowBytes(2).find("TAX YEAR"), std::string::npos);
  EXPECT_EQ(s.screen_state(kWorkCode), kWorkDeduction);
  EXPECT_EQ(CursorRow(), 3);
  EXPECT_EQ(CursorColumn(), 63);
  EXPECT_EQ(ColourCells(con.screen(), 3, 68, 4), Painted(1, 7, 4));
}

TEST_F(EngineTest, HeldButtonActsAtRelease) {
  On(kScreenFinancials);
  // Pressed over one cell, released over another.
  term.Event(InputEvent::Mouse(false, true, 220, 24));
  term.Event(InputEvent::Mouse(false, false, 420, 64));
  EXPECT_FALSE(Run());
  EXPECT_EQ(CursorRow(), 9);
  EXPECT_EQ(CursorColumn(), 52);
}

// A button held (or whose release never comes) keeps no key waiting: a key
// typed meanwhile goes where the cursor is and the click is dropped, so the
// release after it moves nothing.
TEST_F(EngineTest, KeyTypedWhileAButtonIsHeldIsTakenAtOnce) {
  On(kScreenFinancials);
  const int row = 4, column = 24;  // where the screen starts
  term.Event(InputEvent::Mouse(false, true, 220, 24));
  term.Type("5");
  term.Event(InputEvent::Mouse(false, false, 420, 64));
  EXPECT_FALSE(Run());
  EXPECT_EQ(CursorRow(), row);
  EXPECT_EQ(CursorColumn(), column);
  EXPECT_EQ(s.entry_text, "5");
  EXPECT_EQ(s.case_file.financials_table(1, kHis, kAnnual, kDataLine), 5.0);
  EXPECT_EQ(s.case_file.financials_table(6, kHers, kAnnual, kDataLine), 0);
}

TEST_F(EngineTest, F7AndF5WithNothingBehindThemKeepTheCursor) {
  const struct {
    int screen;
    int work;
    int key;
  } kCases[] = {
      {kScreenChildren, kWorkNone, kScanF7},
      {kScreenRetrieveBox, kWorkNone, kScanF7},
      {kScreenRetrieveBox, kWorkNone, kScanF5},
      {kScreenAssets, kWorkAssets, kScanF5},
  };
  for (const auto& c : kCases) {
    ScriptTerminal t;
    Console console(t);
    Shared sh(console);
    PutRowLabels(sh.case_file);
    sh.screen_state(kScreen) = c.screen;
    sh.screen_state(kWorkCode) = c.work;
    sh.screen_state(kDataRow) = sh.screen_state(kSavedDataRow) = 11;
    t.Key(kScanDown).Key(c.key);
    EXPECT_THROW(ScreenEngine(sh), ScriptEnded);
    const GridGeometry g = GridFor(c.screen, c.work);
    EXPECT_EQ(sh.screen_state(kWorkCode), c.work);
    EXPECT_EQ(sh.screen_state(kNewColumn),
              IsFileBox(c.screen) ? 20 : g.initial_column);
    EXPECT_EQ(sh.screen_state(kNewRow),
              IsFileBox(c.screen) ? 10 : g.initial_row + 1);
  }
}

TEST_F(EngineTest, FileBoxCountsKeysTypedOnFileList) {
  On(kScreenSaveBox);
  term.Type("ab");                                // path field
  term.Key(kScanDown).Key(kScanDown).Type("xy");  // (13, 20)
  term.Key(kKeyBackspace);
  EXPECT_FALSE(Run());
  EXPECT_EQ(s.screen_state(kTypedOnList), 3);
}

TEST_F(EngineTest, FileBoxEnterOnFileThenEmptyCodewordConfirms) {
  On(kScreenRetrieveBox);
  s.dir_listing(kDirFirstFile) = "SAMPLE";
  // A first listing replaces the names; put them back once the box is up.
  term.Key(kScanDown).Key(kScanDown);  // (13, 10)
  EngineRun run(s);
  run.Start();
  s.dir_listing(kDirFirstFile) = "SAMPLE";
  s.dir_listing(kDirCodeword).clear();
  run.HandleKey(kScanDown, ExtendedKey(kScanDown));
  run.HandleKey(kScanDown, ExtendedKey(kScanDown));
  ASSERT_EQ(run.row(), 13);
  ASSERT_EQ(run.column(), 10);
  EXPECT_TRUE(run.HandleKey(kKeyEnter, "\r"));
  const ScreenState& st = s.screen_state;
  EXPECT_EQ(st(kChosenColumn), 10);
  EXPECT_EQ(st(kChosenRow), 13);
  EXPECT_EQ(st(kJustChosen), 1);
  EXPECT_EQ(s.screen_status, kStatusConfirmed);
  run.HandleClick(100, 72);  // the codeword field
  ASSERT_EQ(run.row(), 10);
  ASSERT_EQ(run.column(), 20);
  EXPECT_FALSE(run.HandleKey(kKeyEnter, "\r"));
  EXPECT_EQ(s.screen_status, kStatusConfirmed);
}

TEST_F(EngineTest, FileBoxEnterOnEmptyFileCellDoesNothing) {
  On(kScreenRetrieveBox);
  EngineRun run(s);
  run.Start();
  s.dir_listing(kDirFirstFile).clear();
  s.screen_status = 42;
  run.HandleClick(72, 96);  // (13, 10)
  EXPECT_TRUE(run.HandleKey(kKeyEnter, "\r"));
  EXPECT_EQ(s.screen_state(kJustChosen), 0);
  EXPECT_EQ(s.screen_status, 42);
  EXPECT_EQ(run.row(), 13);
}

TEST_F(EngineTest, FileBoxTypedNameWaitsInItsSlot) {
  On(kScreenSaveBox);
  EngineRun run(s);
  run.Start();
  run.HandleClick(72, 96);  // (13, 10)
  s.dir_listing(kDirFirstFile) = "OLD";
  s.dir_listing(kDirTypedName) = "";
  s.dir_listing.full_name(kDirTypedName) = "a long directory name";
  s.screen_state(kTypedOnList) = 0;
  run.HandleKey(0, "n");
  EXPECT_EQ(s.screen_state(kTypedOnList), 1);
  const std::string on_list = s.dir_listing(kDirFirstFile);
  EXPECT_TRUE(run.HandleKey(kKeyEnter, "\r"));
  // The name on the list, padded to eight, changed places with the slot.
  std::string padded = on_list;
  padded.resize(8, ' ');
  EXPECT_EQ(s.dir_listing(kDirTypedName), padded);
  EXPECT_EQ(s.dir_listing.full_name(kDirTypedName), "");
  EXPECT_EQ(s.dir_listing.full_name(kDirFirstFile), "a long directory name");
}

TEST_F(EngineTest, FileBoxEnterOnSubdirectoryGoesToPathField) {
  On(kScreenRetrieveBox);
  EngineRun run(s);
  run.Start();
  run.HandleKey(kScanRight, ExtendedKey(kScanRight));  // (8, 62)
  ASSERT_EQ(run.column(), 62);
  s.dir_listing(kDirFirstSubdir).clear();
  EXPECT_TRUE(run.HandleKey(kKeyEnter, "\r"));
  EXPECT_EQ(run.column(), 62);  // an empty entry leads nowhere
}

// A directory of its own for one test, removed afterwards.
class TempDir {
 public:
  TempDir() {
    path_ =
        std::filesystem::temp_directory_path() /
        ("halvero_engine_" +
         std::to_string(::testing::UnitTest::GetInstance()->random_seed()) +
         "_" + ::testing::UnitTest::GetInstance()->current_test_info()->name());
    std::filesystem::create_directories(path_);
  }
  ~TempDir() { std::filesystem::remove_all(path_); }
  const std::filesystem::path& path() const { return path_; }

 private:
  std::filesystem::path path_;
};

TEST_F(EngineTest, FileBoxPickFileAndCodewordThroughRealListing) {
  TempDir dir;
  std::ofstream(dir.path() / "CASE.ATT") << "x";
  On(kScreenRetrieveBox);
  s.dir_listing(kDirPath) = dir.path().string();
  term.Key(kScanDown).Key(kScanDown).Key(kKeyEnter);
  term.Type("abc").Key(kKeyEnter);
  EXPECT_TRUE(Run());
  EXPECT_EQ(s.screen_status, kStatusConfirmed);
  EXPECT_EQ(s.dir_listing(kDirChosenName), "CASE    ");
  EXPECT_EQ(s.dir_listing(kDirCodeword), "abc");
  EXPECT_EQ(s.screen_state(kTypedOnList), 0);
  // The codeword is written white on white only.
  const std::size_t at = con.screen().RowBytes(10).find("abc");
  if (at != std::string::npos) {
    EXPECT_EQ(ColourCells(con.screen(), 10, static_cast<int>(at) + 1, 3),
              Painted(7, 7, 3));
  }
}

TEST_F(EngineTest, FileBoxNameTypedOnListWaitsForSave) {
  TempDir dir;
  On(kScreenSaveBox);
  s.dir_listing(kDirPath) = dir.path().string();
  term.Key(kScanDown).Key(kScanDown).Type("new");
  term.Key(kKeyEnter).Type("pw").Key(kKeyEnter);
  EXPECT_TRUE(Run());
  EXPECT_EQ(s.screen_status, kStatusConfirmed);
  EXPECT_EQ(s.screen_state(kTypedOnList), 3);
  EXPECT_EQ(s.dir_listing(kDirTypedName), "NEW     ");
  EXPECT_EQ(s.dir_listing(kDirCodeword), "pw");
}

TEST_F(EngineTest, FileBoxCodewordEnterWithCodewordConfirms) {
  On(kScreenRetrieveBox);
  EngineRun run(s);
  run.Start();
  run.HandleClick(100, 72);
  s.dir_listing(kDirCodeword) = "TuLiP";
  EXPECT_FALSE(run.HandleKey(kKeyEnter, "\r"));
  EXPECT_EQ(s.screen_status, kStatusConfirmed);
}

}  // namespace
}  // namespace halvero
