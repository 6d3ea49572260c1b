#include "console/console.h"

#include <gtest/gtest.h>

#include "console/cp437.h"
#include "console/script_terminal.h"

namespace halvero {
namespace {

class ConsoleTest : public ::testing::Test {
 protected:
  ScriptTerminal term_;
  Console con_{term_};
};

TEST_F(ConsoleTest, ClearFillsWithTheCurrentBackground) {
  for (int bg : {7, 3}) {
    con_.SetColours(bg, bg);
    con_.ClearScreen();
    for (int r = 1; r <= 25; ++r) {
      for (int c = 1; c <= 80; ++c) {
        ASSERT_EQ(con_.screen().at(r, c), (Cell{' ', static_cast<uint8_t>(bg),
                                                static_cast<uint8_t>(bg)}));
      }
    }
    EXPECT_EQ(con_.row(), 1);
    EXPECT_EQ(con_.column(), 1);
  }
}

TEST_F(ConsoleTest, WritesWrapAtTheLastColumnAndRow25NeverScrolls) {
  con_.SetColours(7, 0);
  con_.ClearScreen();
  for (int r = 1; r <= 24; ++r) {
    con_.Locate(r, 1);
    con_.WriteText(std::string(1, static_cast<char>('A' + r - 1)));
  }
  con_.Locate(1, 78);
  con_.WriteText("xyzw");
  EXPECT_EQ(con_.screen().RowText(1).substr(77), "xyz");
  EXPECT_EQ(con_.screen().RowText(2).substr(0, 2), "w ");  // over the B

  con_.SetColours(15, 4);
  con_.Locate(25, 1);
  con_.WriteLine(std::string(80, ' '));
  con_.Locate(25, 1);
  con_.WriteLine(" F1=Help");
  EXPECT_EQ(con_.screen().RowText(25), " F1=Help" + std::string(72, ' '));
  EXPECT_EQ(con_.screen().at(25, 80).bg, 4);
  EXPECT_EQ(con_.screen().RowText(24)[0], 'X');  // rows 1-24 untouched
  EXPECT_EQ(con_.screen().RowText(1)[0], 'A');
  EXPECT_EQ(con_.row(), 25);
}

// Rows 24 and 25 never wrap: what does not fit is cut at the last column,
// so an overflowing amount never spills into the key bar.
TEST_F(ConsoleTest, TextPastColumn80OfRows24And25IsCut) {
  con_.SetColours(7, 0);
  con_.ClearScreen();
  con_.Locate(25, 1);
  con_.WriteText(" F1=Help");
  con_.WriteAt(24, 66, 15, 4, "%1,999,999,999.99");
  EXPECT_EQ(con_.screen().RowText(24).substr(65), "%1,999,999,999.");
  EXPECT_EQ(con_.screen().RowText(25).substr(0, 8), " F1=Help");
  con_.WriteAt(25, 75, 0, 7, "F9=Exit now");
  EXPECT_EQ(con_.screen().RowText(25).substr(74), "F9=Exi");
  EXPECT_EQ(con_.screen().RowText(25).substr(0, 8), " F1=Help");
  con_.Locate(23, 78);  // rows above still wrap as before
  con_.WriteText("abcd");
  EXPECT_EQ(con_.screen().RowText(24).substr(0, 1), "d");
}

TEST_F(ConsoleTest, LineEndOnRow24ScrollsRows1To24) {
  con_.ClearScreen();
  con_.Locate(1, 1);
  con_.WriteText("top");
  con_.Locate(24, 1);
  con_.WriteText("bottom");
  con_.Locate(25, 1);
  con_.WriteText("bar");
  con_.Locate(24, 10);
  con_.WriteLine("");
  EXPECT_EQ(con_.screen().RowText(23).substr(0, 6), "bottom");
  EXPECT_EQ(con_.screen().RowText(1).substr(0, 3), "   ");
  EXPECT_EQ(con_.screen().RowText(25).substr(0, 3), "bar");
}

TEST_F(ConsoleTest, FortyColumnsModeAndGlyphs) {
  con_.SetTextWidth(40);
  con_.SetColours(11, 1);
  con_.ClearScreen();
  con_.Locate(25, 1);
  con_.WriteText(Glyphs(176, 40));
  EXPECT_EQ(con_.screen().width(), 40);
  EXPECT_EQ(con_.screen().RowText(25), [] {
    std::string s;
    for (int i = 0; i < 40; ++i) s += "░";
    return s;
  }());
  con_.SetTextWidth(80);
  EXPECT_EQ(con_.screen().width(), 80);
}

TEST_F(ConsoleTest, WriteNumberPlainForm) {
  struct Case {
    double value;
    const char* text;
  } cases[] = {{5, " 5 "},
               {-5, "-5 "},
               {0, " 0 "},
               {1.25, " 1.25 "},
               {-0.5, "-0.5 "},
               {1991, " 1991 "},
               {10000, " 10000 "},
               {1234567, " 1234567 "},
               {0.00001, " 0.00001 "},
               {-2.5e11, "-250000000000 "}};
  for (const Case& c : cases) {
    con_.ClearScreen();
    con_.Locate(3, 1);
    con_.WriteNumber(c.value);
    EXPECT_EQ(con_.screen().RowText(3).substr(0, std::string(c.text).size()),
              c.text);
  }
}

TEST(RoundHalfEvenTest, CentringPositions) {
  EXPECT_EQ(RoundHalfEven(40 - 14 / 2.0 + 0.5), 34);  // 33.5
  EXPECT_EQ(RoundHalfEven(40 - 13 / 2.0 + 0.5), 34);  // 34.0
  EXPECT_EQ(RoundHalfEven(34.5), 34);
  EXPECT_EQ(RoundHalfEven(9.5), 10);
  EXPECT_EQ(RoundHalfEven(-0.5), 0);
}

TEST_F(ConsoleTest, HotKeysRunArmedHandlersAndDeliverDisarmedOnes) {
  int f1 = 0;
  con_.SetHotKey(HotKey::kF1, [&] { ++f1; });
  con_.SetHotKey(HotKey::kF9, [&] { con_.EndProgram(); });
  con_.ArmHotKey(HotKey::kF9);
  term_.Key(kScanF1).Key(kScanF1).Key("a").Key(kScanF9);

  EXPECT_EQ(con_.ReadKey(), ExtendedKey(kScanF1));  // disarmed: a key
  con_.ArmHotKey(HotKey::kF1);
  EXPECT_EQ(con_.ReadKey(), "");  // armed: its handler runs instead
  EXPECT_EQ(f1, 1);
  EXPECT_EQ(con_.ReadKey(), "a");
  EXPECT_THROW(con_.ReadKey(), ProgramEnd);
  EXPECT_EQ(con_.screen().at(1, 1).fg, 7);
  EXPECT_EQ(con_.screen().at(1, 1).bg, 0);
  EXPECT_THROW(con_.ReadKey(), ScriptEnded);  // an empty script never hangs
}

TEST_F(ConsoleTest, ServiceHotKeysFindsAnArmedKeyBehindOthers) {
  int f1 = 0;
  con_.SetHotKey(HotKey::kF1, [&] { ++f1; });
  con_.ArmHotKey(HotKey::kF1);
  term_.Key("x").Key(kScanF1);
  con_.ServiceHotKeys();  // takes "x" into the queue
  con_.ServiceHotKeys();  // takes F1 and runs it
  EXPECT_EQ(f1, 1);
  EXPECT_EQ(con_.ReadKey(), "x");
}

// A wait inside a library asks whether to let go; only ServiceHotKeys acts.
TEST_F(ConsoleTest, HotKeyOrEndWaitingSeesAnArmedKeyBehindOthersActingOnNone) {
  int f9 = 0;
  con_.SetHotKey(HotKey::kF9, [&] { ++f9; });
  con_.ArmHotKey(HotKey::kF9);
  term_.Key("x").Click(3, 3).Key(kScanF1).Key(kScanF9);
  EXPECT_TRUE(con_.HotKeyOrEndWaiting());  // F1 is not armed; F9 is
  EXPECT_EQ(f9, 0);
  con_.ServiceHotKeys();
  EXPECT_EQ(f9, 1);
  EXPECT_FALSE(con_.HotKeyOrEndWaiting());
  EXPECT_EQ(con_.ReadKey(), "x");
  EXPECT_EQ(KeyNumber(con_.ReadKey()), kScanF1);
}

TEST_F(ConsoleTest, WaitKeySkipsMouseReports) {
  term_.Click(3, 3).Key("q");
  EXPECT_EQ(con_.WaitKey(), "q");
}

class MouseTest : public ConsoleTest {
 protected:
  void SetUp() override {
    con_.MouseReset(result_);
    con_.MouseShow();
  }
  void Status() { con_.MouseStatus(left_, right_, x_, y_); }
  int result_ = 0, left_ = 0, right_ = 0, x_ = 0, y_ = 0;
};

TEST_F(MouseTest, ResetReportsTheDriverAndPressReleaseArriveInTurn) {
  EXPECT_EQ(result_, -1);
  term_.ClickPixel(300, 56);
  Status();
  EXPECT_EQ(left_, -1);
  EXPECT_EQ(right_, 0);
  EXPECT_EQ(x_ / 8 + 1, 38);
  EXPECT_EQ(y_ / 8 + 1, 8);
  Status();
  EXPECT_EQ(left_, 0);
  term_.ClickPixel(0, 199, true);
  Status();
  EXPECT_EQ(right_, -1);
  EXPECT_EQ(x_ / 8 + 1, 1);
  EXPECT_EQ(y_ / 8 + 1, 25);
}

TEST_F(MouseTest, LimitsConfineThePointerToTheNearestPointInside) {
  con_.MouseLimits(300, 56, 300, 128);
  term_.ClickPixel(10, 199);
  Status();
  EXPECT_EQ(x_, 300);
  EXPECT_EQ(y_, 128);
  term_.ClickPixel(600, 0);
  Status();
  Status();
  Status();
  EXPECT_EQ(x_, 300);
  EXPECT_EQ(y_, 56);
}

TEST_F(MouseTest, ShowHideCounter) {
  EXPECT_TRUE(con_.MouseVisible());
  con_.MouseHide();
  con_.MouseHide();
  con_.MouseShow();
  EXPECT_FALSE(con_.MouseVisible());
  con_.MouseShow();
  EXPECT_TRUE(con_.MouseVisible());
  con_.MouseHide();
  con_.MouseShow();
  con_.MouseShow();
  EXPECT_TRUE(con_.MouseVisible());
}

TEST_F(MouseTest, SensitivityLowersTheCallersVariable) {
  int h = 250, v = 3;
  con_.MouseSensitivity(h, v);
  EXPECT_EQ(h, 100);
  EXPECT_EQ(v, 3);
  EXPECT_EQ(con_.mouse_horizontal_ratio(), 250);
  EXPECT_EQ(con_.mouse_vertical_ratio(), 24);
  h = 2;
  v = 2;
  con_.MouseSensitivity(h, v);
  EXPECT_EQ(con_.mouse_horizontal_ratio(), 5);
  EXPECT_EQ(con_.mouse_vertical_ratio(), 16);
}

TEST(MouseWithoutDriverTest, BothButtonsReadUp) {
  ScriptTerminal term;
  term.set_has_mouse(false);
  Console con(term);
  int result = 7;
  con.MouseReset(result);
  EXPECT_EQ(result, 0);
  term.ClickPixel(8, 8);
  int left = 0, right = 0, x = 0, y = 0;
  con.MouseStatus(left, right, x, y);
  EXPECT_EQ(left, 0);
  EXPECT_EQ(right, 0);
}

}  // namespace
}  // namespace halvero
