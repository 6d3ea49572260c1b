#include "hub/hub.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "console/console.h"
#include "console/keys.h"
#include "console/screen_test_support.h"
#include "console/script_terminal.h"
#include "hub/hot_keys.h"
#include "model/case_file.h"
#include "model/shared.h"
#include "widgets/menu_test_support.h"

namespace halvero {
namespace {

// What a routine saw when the hub handed over to it.
struct Call {
  std::string routine;
  int screen = 0;
  int work = 0;
  int typed_on_list = 0;
  int fg = 0;
  int bg = 0;
  bool pointer_visible = false;
  double screen_status = 0;
};

class HubTest : public ::testing::Test {
 protected:
  HubTest() : con_(term_), s_(con_) {}

  Call Record(const std::string& routine) {
    Call c;
    c.routine = routine;
    c.screen = s_.screen_state(kScreen);
    c.work = s_.screen_state(kWorkCode);
    c.typed_on_list = s_.screen_state(kTypedOnList);
    c.fg = con_.foreground();
    c.bg = con_.background();
    c.pointer_visible = con_.MouseVisible();
    c.screen_status = s_.screen_status;
    calls_.push_back(c);
    return c;
  }

  // Reads keys until Esc, as a screen does; counts the redraws asked for by
  // MenuChoice 999.
  void WaitForEsc() {
    for (;;) {
      const std::string key = con_.ReadKey();
      if (s_.menu_choice == kMenuRedraw) {
        ++redraws_;
        s_.menu_choice = 0;
      }
      if (key.size() == 1 && KeyNumber(key) == kKeyEsc) return;
    }
  }

  // Stand-ins that behave at the hub's edges as the real routines do: a grid
  // screen arms F1 and F3 and has its cursor and typing in the shared state;
  // the file box disarms F3 and reports confirmed or left; a popup menu
  // disarms F1.
  HubRoutines Fakes() {
    HubRoutines r;
    r.screen_engine = [this](Shared& s) {
      con_.ArmHotKey(HotKey::kF1);
      con_.ArmHotKey(HotKey::kF3);
      const int screen = s.screen_state(kScreen);
      if (screen == kScreenRetrieveBox || screen == kScreenSaveBox) {
        Record("file box");
        con_.DisarmHotKey(HotKey::kF3);
        s.screen_state(kCursorRow) = 20;
        s.screen_state(kTypedOnList) = 3;
        s.entry_text = "SECRET";
        s.dir_listing(kDirChosenName) = "CASE1";
        s.screen_status = box_result_;
        return;
      }
      Record("data " + std::to_string(screen));
      s.screen_state(kCursorRow) = 10 + screen;
      s.entry_text = "12";
      s.screen_status = kStatusStore;
      s.case_file.children_table(2, kAnnual, 4) = 5;  // a WORK line in use
      if (data_screens_read_keys_) WaitForEsc();
      data_exit_cursor_row_ = s.screen_state(kCursorRow);
      data_exit_entry_ = s.entry_text;
      data_exit_status_ = s.screen_status;
    };
    r.print_reports = [this](Shared& s) {
      Record("print");
      work_lines_seen_ = s.case_file.children_work_lines(2);
    };
    r.save_or_retrieve = [this](Shared& s) {
      Record("file " + s.dir_listing(kDirChosenName));
      work_lines_seen_ = s.case_file.children_work_lines(2);
      return file_result_;
    };
    r.help_menu = [this](Shared&) {
      Record("help");
      con_.DisarmHotKey(HotKey::kF1);
      if (help_reads_keys_) WaitForEsc();
    };
    r.tutorial = [this](Shared&) { Record("tutorial"); };
    r.settlement = [this](HubContext& hub) {
      Record("settlement");
      settlement_in_frame_ =
          !hub.frames.empty() && hub.frames.back() == HubFrame::kEngine;
    };
    r.support = [this](HubContext& hub) {
      Record("support");
      support_in_frame_ =
          !hub.frames.empty() && hub.frames.back() == HubFrame::kEngine;
    };
    return r;
  }

  // Past the opening screen and the message box into the main menu.
  ScriptTerminal& Opening() { return term_.Key(kKeyEnter).Key(kKeyEnter); }

  void ExpectEnded() {
    for (int r = 1; r <= 25; ++r) {
      for (int c = 1; c <= con_.screen().width(); ++c) {
        ASSERT_EQ(con_.screen().at(r, c), (Cell{' ', 7, 0})) << r << "," << c;
      }
    }
  }

  std::vector<std::string> Routines() const {
    std::vector<std::string> names;
    for (const Call& c : calls_) names.push_back(c.routine);
    return names;
  }

  ScriptTerminal term_;
  Console con_;
  Shared s_;
  std::vector<Call> calls_;
  bool settlement_in_frame_ = false;
  bool support_in_frame_ = false;
  double box_result_ = kStatusLeft;
  bool file_result_ = true;
  bool data_screens_read_keys_ = false;
  bool help_reads_keys_ = false;
  int redraws_ = 0;
  float work_lines_seen_ = -1;
  int data_exit_cursor_row_ = 0;
  std::string data_exit_entry_;
  double data_exit_status_ = -1;
};

TEST_F(HubTest, OpeningScreen) {
  EXPECT_THROW(RunProgram(s_), ScriptEnded);
  const CellScreen& scr = con_.screen();
  ASSERT_EQ(scr.width(), 40);
  const std::string shade = "░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░";
  EXPECT_EQ(scr.RowText(1), shade);
  EXPECT_EQ(scr.RowText(4), "░░░░░ ┌─────────────────────────╖ ░░░░░░");
  EXPECT_EQ(scr.RowText(6), "░░░░░ │  HALVERO.EXE            ║ ░░░░░░");
  EXPECT_EQ(scr.RowText(12), "░░░░░ │                         ║ ░░░░░░");
  EXPECT_EQ(scr.RowText(13), "░░░░░ ╘═════════════════════════╝ ░░░░░░");
  EXPECT_EQ(scr.RowText(14), shade);
  EXPECT_EQ(scr.RowText(17), shade);
  EXPECT_EQ(scr.RowText(18), "░░░Addressing the HALVERO  financials░░░");
  EXPECT_EQ(scr.RowText(19), "░░░which all separating partners must░░░");
  EXPECT_EQ(scr.RowText(20), "░░░face as part of any settlement.░░░░░░");
  EXPECT_EQ(scr.RowText(22), "░░░░░░░░ Press any key to continue... ░░");
  EXPECT_EQ(scr.RowText(24), shade);
  EXPECT_EQ(scr.RowText(25), shade);

  const struct {
    int row, col, fg, bg;
  } kColours[] = {
      {1, 1, 11, 1},   {25, 40, 11, 1}, {4, 6, 15, 3},   {4, 7, 15, 3},
      {6, 10, 15, 3},  {13, 33, 15, 3}, {13, 34, 15, 3}, {4, 35, 11, 1},
      {5, 35, 7, 1},   {12, 35, 7, 1},  {13, 35, 7, 1},  {14, 6, 11, 1},
      {14, 7, 7, 1},   {14, 35, 7, 1},  {14, 36, 11, 1}, {17, 2, 11, 1},
      {17, 3, 1, 1},   {23, 38, 1, 1},  {23, 39, 11, 1}, {18, 3, 1, 1},
      {18, 4, 11, 1},  {20, 35, 1, 1},  {22, 8, 1, 1},   {22, 9, 14, 1},
      {22, 38, 14, 1}, {22, 39, 11, 1},
  };
  for (const auto& c : kColours) {
    EXPECT_EQ(scr.at(c.row, c.col).fg, c.fg) << c.row << "," << c.col;
    EXPECT_EQ(scr.at(c.row, c.col).bg, c.bg) << c.row << "," << c.col;
  }
  // The terminal shows it while the program waits; F9 alone is armed.
  EXPECT_EQ(term_.shown(), scr);
  EXPECT_FALSE(con_.IsArmed(HotKey::kF1));
  EXPECT_FALSE(con_.IsArmed(HotKey::kF3));
  EXPECT_TRUE(con_.IsArmed(HotKey::kF9));
}

TEST_F(HubTest, OpeningMessageBoxInEightyColumns) {
  s_.screen_status = 7;
  s_.case_file.children_table(1, kAnnual, kDataLine) = 50;
  term_.Key(kKeyEnter);
  EXPECT_THROW(RunProgram(s_), ScriptEnded);
  const CellScreen& scr = con_.screen();
  ASSERT_EQ(scr.width(), 80);
  EXPECT_EQ(scr.RowText(1), std::string(80, ' '));
  EXPECT_EQ(scr.at(1, 1), (Cell{' ', 7, 7}));
  // clang-format off
  EXPECT_EQ(scr.RowText(2), "    ╔════════════════════════════════════════════════════════════════════╗      ");
  EXPECT_EQ(scr.RowText(3), "    ║                                                                    ║      ");
  // clang-format on
  const char* const kRows[] = {
      "    ║  This program may help sort out  the marital finances of "
      "divorce.  ║      ",
      "    ║  It has been thoroughly tested, but, no claims are made "
      "regarding  ║      ",
      "    ║  legal, tax, or numerical accuracy.   Be advised that an "
      "attorney  ║      ",
      "    ║  and accountant should always review legal and financial "
      "matters.  ║      ",
      "    ║  All conclusions, decisions, etc., are the user's "
      "responsibility.  ║      ",
  };
  for (int i = 0; i < 5; ++i) EXPECT_EQ(scr.RowText(4 + i), kRows[i]);
  // clang-format off
  EXPECT_EQ(scr.RowText(10), "    ║                                      Press any key to continue...  ║      ");
  EXPECT_EQ(scr.RowText(11), "    ╚════════════════════════════════════════════════════════════════════╝      ");
  // clang-format on
  EXPECT_EQ(scr.at(4, 8), (Cell{'T', 15, 5}));
  EXPECT_EQ(scr.at(11, 76), (Cell{' ', 1, 0}));
  EXPECT_EQ(scr.at(12, 6), (Cell{' ', 1, 0}));

  // A fresh case with the DATA row labels in place.
  EXPECT_EQ(s_.case_file.children_table(1, kAnnual, kDataLine), 0);
  EXPECT_EQ(s_.case_file.children_labels(1, kDataLine), kChildrenRowLabels[1]);
  EXPECT_EQ(s_.case_file.assets_labels(3, kDataLine), kAssetsRowLabels[3]);
  EXPECT_EQ(s_.case_file.financials_labels(21, kDataLine),
            kFinancialsRowLabels[21]);
  EXPECT_EQ(s_.screen_status, 0);
  EXPECT_EQ(s_.mouse_reset_result, -1);
  EXPECT_EQ(con_.mouse_horizontal_ratio(), 5);
  EXPECT_EQ(con_.mouse_vertical_ratio(), 16);
  EXPECT_FALSE(con_.MouseVisible());  // the message box leaves it hidden
}

TEST_F(HubTest, MainMenu) {
  Opening();
  EXPECT_THROW(RunProgram(s_), ScriptEnded);
  const CellScreen& scr = con_.screen();
  const char* const kRows[] = {
      "           ║              COUPLECASHPLAN - MAIN MENU                "
      "║           ",
      "           ║              ==========================                "
      "║           ",
      "           ║  DATA SCREENS ALL (enter, review, or modify any data)  "
      "║           ",
      "           ║            CHILDREN'S DATA (expenses) ONLY             "
      "║           ",
      "           ║                ASSETS/DEBITS DATA ONLY                 "
      "║           ",
      "           ║         FINANCIALS DATA (Monthly/Annual) ONLY          "
      "║           ",
      "           ║      PRINT REPORT (printer on-line with paper?)        "
      "║           ",
      "           ║          RETRIEVE DATA (input) FILE (*.ATT)            "
      "║           ",
      "           ║            SAVE DATA (output) FILE (*.ATT)             "
      "║           ",
      "           ║          END, FINISH, STOP, RETURN TO 'DOS'            "
      "║           ",
      "           ║                      HELP SCREEN                       "
      "║           ",
      "           ║                 Introductory Tutorial                  "
      "║           ",
  };
  for (int i = 0; i < 12; ++i) EXPECT_EQ(scr.RowText(6 + i), kRows[i]) << i;
  EXPECT_EQ(scr.at(1, 1), (Cell{' ', 3, 3}));
  EXPECT_EQ(scr.at(8, 14), (Cell{' ', 1, 7}));  // the highlight on item 3
  EXPECT_EQ(scr.at(9, 25), (Cell{'C', 14, 1}));
  EXPECT_EQ(scr.at(17, 30), (Cell{'I', 14, 1}));
  EXPECT_EQ(scr.at(22, 7).fg, 11);
  EXPECT_EQ(s_.screen_state(kScreen), 0);
  EXPECT_EQ(term_.shown(), scr);
  EXPECT_TRUE(con_.MouseVisible());
}

// WHO PAYS WHOM, NAMES, STATES & CHILDREN and GUIDELINE SUPPORT come after
// the ten choices, in a box three rows taller; the rows above them are as
// they were (MainMenu).
TEST_F(HubTest, MainMenuGainsItsNewLines) {
  Opening();
  EXPECT_THROW(RunProgram(s_), ScriptEnded);
  const CellScreen& scr = con_.screen();
  std::string frame;
  for (int i = 0; i < 56; ++i) frame += "═";
  EXPECT_EQ(scr.RowText(18), "           ║" + std::string(7, ' ') +
                                 " WHO PAYS WHOM (settlement & proposals) " +
                                 std::string(9, ' ') + "║           ");
  // NAMES, STATES & CHILDREN after it, with its hot letter N, then
  // GUIDELINE SUPPORT with G.
  EXPECT_EQ(scr.RowText(19), "           ║" + std::string(7, ' ') +
                                 " NAMES, STATES & CHILDREN (case details) " +
                                 std::string(8, ' ') + "║           ");
  EXPECT_EQ(scr.RowText(20),
            "           ║" + std::string(3, ' ') +
                " GUIDELINE SUPPORT (child support & maintenance) " +
                std::string(4, ' ') + "║           ");
  EXPECT_EQ(scr.RowText(21), "           ╚" + frame + "╝           ");
  EXPECT_EQ(scr.at(18, 21), (Cell{'W', 14, 1}));
  EXPECT_EQ(scr.at(19, 21), (Cell{'N', 14, 1}));
  EXPECT_EQ(scr.at(20, 17), (Cell{'G', 14, 1}));
  EXPECT_EQ(ColourCells(scr, 21, 71, 2), Painted(1, 0, 2));
  // The box now reaches the row above the bottom line, which keeps its
  // text and colours over the box's shadow.
  EXPECT_EQ(ColourCells(scr, 22, 13, 60), Painted(11, 0, 60));
  EXPECT_EQ(scr.RowText(22).substr(6, 31), " First time users should press ");
}

// A line added to the main menu brings its own hot letter and keeps the box
// above the two footer lines; PRINT REPORT and HELP SCREEN, which open a
// menu over this one, move the highlight there first.
TEST(MainMenuSpecTest, EveryItemItsOwnLetterAndTheBoxAboveTheFooter) {
  const MenuSpec& menu = MainMenuSpec();
  ExpectAUsableMenu(menu, 21);
  ASSERT_EQ(menu.moving_items.size(), 2u);
  EXPECT_EQ(menu.lines[menu.moving_items[0] - 1],
            " PRINT REPORT (printer on-line with paper?) ");
  EXPECT_EQ(menu.lines[menu.moving_items[1] - 1], " HELP SCREEN ");
}

TEST_F(HubTest, WhoPaysWhomRunsTheSettlementAsAGridScreen) {
  const struct {
    const char* name;
    void (*keys)(ScriptTerminal&);
  } kCases[] = {
      {"letter w", [](ScriptTerminal& t) { t.Type("w"); }},
      {"letter W", [](ScriptTerminal& t) { t.Type("W"); }},
      // The last two lines are NAMES, STATES & CHILDREN and GUIDELINE
      // SUPPORT.
      {"up three times from the first",
       [](ScriptTerminal& t) {
         t.Key(kScanUp).Key(kScanUp).Key(kScanUp).Key(kKeyEnter);
       }},
  };
  for (const auto& k : kCases) {
    SCOPED_TRACE(k.name);
    calls_.clear();
    settlement_in_frame_ = false;
    Opening();
    k.keys(term_);
    EXPECT_THROW(RunProgram(s_, Fakes()), ScriptEnded);
    EXPECT_EQ(Routines(), std::vector<std::string>{"settlement"});
    EXPECT_TRUE(settlement_in_frame_);
    EXPECT_EQ(calls_[0].screen, 0);
    EXPECT_EQ(calls_[0].screen_status, kStatusDraw);
    EXPECT_FALSE(calls_[0].pointer_visible);
  }
}

TEST_F(HubTest, GuidelineSupportRunsItsScreenAsAGridScreen) {
  const struct {
    const char* name;
    void (*keys)(ScriptTerminal&);
  } kCases[] = {
      {"letter g", [](ScriptTerminal& t) { t.Type("g"); }},
      {"letter G", [](ScriptTerminal& t) { t.Type("G"); }},
      {"up from the first",
       [](ScriptTerminal& t) { t.Key(kScanUp).Key(kKeyEnter); }},
      {"click below the strip", [](ScriptTerminal& t) { t.Click(25, 1); }},
  };
  for (const auto& k : kCases) {
    SCOPED_TRACE(k.name);
    calls_.clear();
    support_in_frame_ = false;
    Opening();
    k.keys(term_);
    EXPECT_THROW(RunProgram(s_, Fakes()), ScriptEnded);
    EXPECT_EQ(Routines(), std::vector<std::string>{"support"});
    EXPECT_TRUE(support_in_frame_);
    EXPECT_EQ(calls_[0].screen_status, kStatusDraw);
    EXPECT_FALSE(calls_[0].pointer_visible);
  }
}

TEST_F(HubTest, EndClearsTheScreenAndEnds) {
  const struct {
    const char* name;
    void (*keys)(ScriptTerminal&);
  } kCases[] = {
      {"letter e", [](ScriptTerminal& t) { t.Type("e"); }},
      {"arrows and Enter",
       [](ScriptTerminal& t) {
         for (int i = 0; i < 7; ++i) t.Key(kScanDown);
         t.Key(kKeyEnter);
       }},
      {"mouse", [](ScriptTerminal& t) { t.Click(15, 38); }},
      {"F9 in the main menu", [](ScriptTerminal& t) { t.Key(kScanF9); }},
  };
  for (const auto& c : kCases) {
    SCOPED_TRACE(c.name);
    Opening();
    c.keys(term_);
    EXPECT_THROW(RunProgram(s_), ProgramEnd);
    EXPECT_TRUE(term_.empty());
    ExpectEnded();
  }
}

TEST_F(HubTest, F9OnTheOpeningScreens) {
  term_.Key(kScanF9).Key(kKeyEnter);
  EXPECT_THROW(RunProgram(s_), ProgramEnd);
  ExpectEnded();
  EXPECT_FALSE(term_.empty());  // nothing after F9 was read

  ScriptTerminal term2;
  Console con2(term2);
  Shared s2(con2);
  term2.Key(kKeyEnter).Key(kScanF9);  // on the message box
  EXPECT_THROW(RunProgram(s2), ProgramEnd);
  EXPECT_EQ(con2.screen().at(5, 10), (Cell{' ', 7, 0}));
}

TEST_F(HubTest, EachChoiceHandsOverAndComesBack) {
  const struct {
    const char* keys;
    std::vector<std::string> routines;
  } kCases[] = {
      {"d", {"data 1", "data 2", "data 3"}},
      {"c", {"data 1"}},
      {"A", {"data 2"}},
      {"f", {"data 3"}},
      {"p", {"print"}},
      {"h", {"help"}},
      {"i", {"tutorial"}},
      {"r", {"file box"}},  // left without a file: nothing read
      {"s", {"file box"}},
      {"cfa", {"data 1", "data 3", "data 2"}},
  };
  for (const auto& c : kCases) {
    SCOPED_TRACE(c.keys);
    calls_.clear();
    Opening().Type(c.keys).Type("e");
    EXPECT_THROW(RunProgram(s_, Fakes()), ProgramEnd);
    EXPECT_EQ(Routines(), c.routines);
    ExpectEnded();
  }
}

TEST_F(HubTest, WhatEachRoutineIsHandedOver) {
  box_result_ = kStatusConfirmed;
  Opening().Type("cprsih").Type("e");
  EXPECT_THROW(RunProgram(s_, Fakes()), ProgramEnd);
  const std::vector<std::string> kExpected = {
      "data 1",   "print",      "file box", "file CASE1",
      "file box", "file CASE1", "tutorial", "help"};
  ASSERT_EQ(Routines(), kExpected);

  const Call& data = calls_[0];
  EXPECT_EQ(data.screen, kScreenChildren);
  EXPECT_EQ(data.work, kWorkNone);
  EXPECT_EQ(data.fg, 7);
  EXPECT_EQ(data.bg, 1);
  EXPECT_FALSE(data.pointer_visible);
  EXPECT_EQ(data.screen_status, kStatusDraw);

  const Call& print = calls_[1];
  EXPECT_EQ(print.fg, 7);
  EXPECT_EQ(print.bg, 1);
  EXPECT_FALSE(print.pointer_visible);

  for (int i : {2, 4}) {
    const Call& box = calls_[static_cast<std::size_t>(i)];
    EXPECT_EQ(box.screen, i == 2 ? kScreenRetrieveBox : kScreenSaveBox);
    EXPECT_EQ(box.work, kWorkNone);
    EXPECT_EQ(box.typed_on_list, 0);  // the previous box's count is gone
    EXPECT_EQ(box.fg, 0);
    EXPECT_EQ(box.bg, 0);
    EXPECT_FALSE(box.pointer_visible);
  }
  EXPECT_EQ(calls_[3].screen, kScreenRetrieveBox);
  EXPECT_EQ(calls_[5].screen, kScreenSaveBox);

  const Call& tutorial = calls_[6];
  EXPECT_EQ(tutorial.screen_status, 1);
  EXPECT_FALSE(tutorial.pointer_visible);
  const Call& help = calls_[7];
  EXPECT_EQ(help.fg, 7);
  EXPECT_EQ(help.bg, 1);
  EXPECT_FALSE(help.pointer_visible);
}

TEST_F(HubTest, PrintAndSaveBringTheWorkLineCountsUpToDate) {
  for (const char* keys : {"cp", "cs"}) {
    SCOPED_TRACE(keys);
    box_result_ = kStatusConfirmed;
    work_lines_seen_ = -1;
    Opening().Type(keys).Type("e");
    EXPECT_THROW(RunProgram(s_, Fakes()), ProgramEnd);
    EXPECT_EQ(work_lines_seen_, 4);
  }
}

TEST_F(HubTest, F1AndF3DoNothingBeforeADataScreen) {
  Opening().Key(kScanF1).Key(kScanF3).Type("e");
  EXPECT_THROW(RunProgram(s_, Fakes()), ProgramEnd);
  EXPECT_TRUE(calls_.empty());
}

TEST_F(HubTest, F1OnADataScreenShowsHelpAndTheScreenRedraws) {
  data_screens_read_keys_ = true;
  Opening().Type("c").Key(kScanF1).Key(kKeyEsc).Type("e");
  EXPECT_THROW(RunProgram(s_, Fakes()), ProgramEnd);
  ASSERT_EQ(Routines(), (std::vector<std::string>{"data 1", "help"}));
  EXPECT_FALSE(calls_[1].pointer_visible);
  EXPECT_EQ(redraws_, 1);
  EXPECT_EQ(data_exit_cursor_row_, 11);
}

// The help disarms F1 (its menu is a popup box); the handler arms it again.
TEST_F(HubTest, F1IsArmedAgainAfterTheHelp) {
  data_screens_read_keys_ = true;
  Opening().Type("c").Key(kScanF1).Key(kScanF1).Key(kKeyEsc).Type("e");
  EXPECT_THROW(RunProgram(s_, Fakes()), ProgramEnd);
  EXPECT_EQ(Routines(), (std::vector<std::string>{"data 1", "help", "help"}));
  EXPECT_EQ(redraws_, 2);
}

TEST_F(HubTest, F3SavesAndExits) {
  data_screens_read_keys_ = true;
  box_result_ = kStatusConfirmed;
  file_result_ = true;
  Opening().Type("f").Key(kScanF3).Key(kKeyEsc);
  EXPECT_THROW(RunProgram(s_, Fakes()), ProgramEnd);
  ASSERT_EQ(Routines(),
            (std::vector<std::string>{"data 3", "file box", "file CASE1"}));
  const Call& box = calls_[1];
  EXPECT_EQ(box.screen, kScreenSaveBox);
  EXPECT_EQ(box.work, kWorkNone);
  EXPECT_EQ(box.fg, 0);
  EXPECT_EQ(box.bg, 0);
  EXPECT_FALSE(box.pointer_visible);
  EXPECT_EQ(calls_[2].screen, kScreenSaveBox);
  EXPECT_EQ(work_lines_seen_, 4);
  ExpectEnded();
  EXPECT_FALSE(term_.empty());  // the Esc after F3 was never read
}

// Leaving the F3 file box without saving does not end the program and loses
// nothing: the user is back on the screen where F3 was pressed.
TEST_F(HubTest, F3LeftWithoutSavingReturnsToTheScreen) {
  const struct {
    const char* name;
    double box_result;
    bool file_result;
    std::vector<std::string> routines;
  } kCases[] = {
      {"file box left", kStatusLeft, true, {"data 3", "file box"}},
      {"file not written",
       kStatusConfirmed,
       false,
       {"data 3", "file box", "file CASE1"}},
  };
  for (const auto& c : kCases) {
    SCOPED_TRACE(c.name);
    calls_.clear();
    redraws_ = 0;
    data_screens_read_keys_ = true;
    box_result_ = c.box_result;
    file_result_ = c.file_result;
    Opening().Type("f").Key(kScanF3).Key(kScanF3).Key(kKeyEsc).Type("e");
    EXPECT_THROW(RunProgram(s_, Fakes()), ProgramEnd);
    std::vector<std::string> expected = c.routines;
    // F3 works again: the second press runs the same flow.
    expected.insert(expected.end(), c.routines.begin() + 1, c.routines.end());
    EXPECT_EQ(Routines(), expected);
    EXPECT_EQ(redraws_, 2);
    EXPECT_EQ(data_exit_cursor_row_, 13);
    EXPECT_EQ(data_exit_entry_, "12");
    EXPECT_EQ(data_exit_status_, kStatusStore);
    EXPECT_TRUE(term_.empty());
  }
}

TEST_F(HubTest, F3InTheMainMenuAfterADataScreen) {
  // Left without saving: the main menu is shown again and still works.
  Opening().Type("c").Key(kScanDown).Key(kScanF3).Type("e");
  EXPECT_THROW(RunProgram(s_, Fakes()), ProgramEnd);
  EXPECT_EQ(Routines(), (std::vector<std::string>{"data 1", "file box"}));

  calls_.clear();
  Opening().Type("c").Key(kScanDown).Key(kScanF3);
  EXPECT_THROW(RunProgram(s_, Fakes()), ScriptEnded);
  EXPECT_EQ(con_.screen().RowBytes(6).substr(25, 28),
            " COUPLECASHPLAN - MAIN MENU ");
  EXPECT_EQ(con_.screen().at(8, 14), (Cell{' ', 1, 7}));

  // Saved: the program ends.
  calls_.clear();
  box_result_ = kStatusConfirmed;
  Opening().Type("c").Key(kScanF3);
  EXPECT_THROW(RunProgram(s_, Fakes()), ProgramEnd);
  EXPECT_EQ(Routines(),
            (std::vector<std::string>{"data 1", "file box", "file CASE1"}));
}

TEST_F(HubTest, F3InsideTheF1HelpGoesBackToTheScreen) {
  data_screens_read_keys_ = true;
  help_reads_keys_ = true;
  Opening().Type("a").Key(kScanF1).Key(kScanF3).Key(kKeyEsc).Type("e");
  EXPECT_THROW(RunProgram(s_, Fakes()), ProgramEnd);
  // The help was left by the cancelled save; the Esc left the DATA screen.
  EXPECT_EQ(Routines(),
            (std::vector<std::string>{"data 2", "help", "file box"}));
  EXPECT_EQ(redraws_, 1);
  EXPECT_EQ(data_exit_cursor_row_, 12);
}

TEST_F(HubTest, AFileBoxDisarmsF3InTheMainMenu) {
  Opening().Type("c").Type("r").Key(kScanF3).Type("e");
  EXPECT_THROW(RunProgram(s_, Fakes()), ProgramEnd);
  EXPECT_EQ(Routines(), (std::vector<std::string>{"data 1", "file box"}));
}

// The whole program on the real routines: a DATA screen from the main menu,
// an amount typed, the screen left, and END.
TEST_F(HubTest, TypedAmountSurvivesTheReturnToTheMenu) {
  Opening().Type("c").Type("125").Key(kKeyEnter).Key(kKeyEsc);
  EXPECT_THROW(RunProgram(s_), ScriptEnded);
  // Back in the main menu, drawn again from scratch.
  EXPECT_EQ(con_.screen().RowBytes(6).substr(25, 28),
            " COUPLECASHPLAN - MAIN MENU ");
  EXPECT_EQ(con_.screen().at(8, 14), (Cell{' ', 1, 7}));
  EXPECT_EQ(s_.case_file.children_table(1, kAnnual, kDataLine), 125);
  // The DATA screen armed F3; F1 was disarmed again by the menu.
  EXPECT_TRUE(con_.IsArmed(HotKey::kF3));
  EXPECT_FALSE(con_.IsArmed(HotKey::kF1));

  Opening().Type("d").Key(kKeyEsc).Key(kKeyEsc).Key(kKeyEsc).Type("e");
  EXPECT_THROW(RunProgram(s_), ProgramEnd);
  ExpectEnded();
}

// F3 on a DATA screen, its file box left with Esc: the same DATA screen is
// back with the cursor where it was, and typing goes on there.
TEST_F(HubTest, F3LeftOnTheRealEngineBackToTheDataScreen) {
  Opening().Type("c").Key(kScanDown).Key(kScanF3).Key(kKeyEsc);
  EXPECT_THROW(RunProgram(s_), ScriptEnded);
  EXPECT_EQ(s_.screen_state(kScreen), kScreenChildren);
  EXPECT_EQ(s_.menu_choice, 0);  // the screen redrew itself
  EXPECT_TRUE(con_.IsArmed(HotKey::kF3));
  const CellScreen on_return = con_.screen();

  Opening().Type("c").Key(kScanDown).Key(kKeyEsc).Type("c").Key(kScanDown);
  EXPECT_THROW(RunProgram(s_), ScriptEnded);
  EXPECT_EQ(con_.screen(), on_return);

  Opening()
      .Type("c")
      .Key(kScanDown)
      .Key(kScanF3)
      .Key(kKeyEsc)
      .Type("9")
      .Key(kKeyEsc)
      .Type("e");
  EXPECT_THROW(RunProgram(s_), ProgramEnd);
  EXPECT_EQ(s_.case_file.children_table(2, kAnnual, kDataLine), 9);
}

}  // namespace
}  // namespace halvero
