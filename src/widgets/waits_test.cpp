#include "widgets/waits.h"

#include <gtest/gtest.h>

#include <string>

#include "console/console.h"
#include "console/keys.h"
#include "console/script_terminal.h"

namespace halvero {
namespace {

class WaitsWidgetTest : public ::testing::Test {
 protected:
  WaitsWidgetTest() {
    int result = 0;
    con_.MouseReset(result);
  }
  ScriptTerminal term_;
  Console con_{term_};
};

// Which clicks end a wait, and that a click ends it only with its release.
TEST(WaitsWidgetTableTest, KeyOrClickOfTheCountedButtons) {
  const struct {
    const char* name;
    int buttons;
    bool right_click;
    std::string key_after;  // typed after the click
    std::string key;        // what ends the wait ("" = the click)
    int down;               // the button the wait reports
  } cases[] = {
      {"left ignored at a help page", kRightButton, false, "q", "q", kNoButton},
      {"right ends a help page", kRightButton, true, "q", "", kRightButton},
      {"right ignored by a yes/no wait", kNoButton, true, "y", "y", kNoButton},
      {"left ends a menu wait", kBothButtons, false, "q", "", kLeftButton},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    ScriptTerminal term;
    Console con(term);
    int result = 0;
    con.MouseReset(result);
    term.ClickPixel(80, 40, c.right_click).Key(c.key_after);
    const UserInput in = WaitForKeyOrClick(con, c.buttons);
    EXPECT_EQ(in.key, c.key);
    EXPECT_EQ(in.down, c.down);
    // A click that ended the wait leaves the key after it queued.
    if (c.key.empty()) {
      EXPECT_EQ(con.WaitKey(), c.key_after);
    }
    EXPECT_TRUE(term.empty());
  }
}

TEST_F(WaitsWidgetTest, AHeldButtonChoosesNothingBeforeItsRelease) {
  term_.Event(InputEvent::Mouse(true, true, 80, 40));
  EXPECT_THROW(WaitForKeyOrClick(con_, kRightButton), ScriptEnded);
}

// A button held (or whose release never came) keeps no key waiting: the key
// ends the wait and the click counts for nothing; F9 ends the program.
TEST(WaitsWidgetTableTest, KeysAreReadWhileAButtonIsHeld) {
  const struct {
    const char* name;
    bool right;
    int buttons;
    std::string key;
  } cases[] = {
      {"right held on a help page", true, kRightButton, "q"},
      {"right held in a menu", true, kBothButtons, "\r"},
      {"left held on a grid screen", false, kBothButtons, "1"},
      {"left held, not counted", false, kRightButton, "x"},
      {"right held, F9", true, kBothButtons, ExtendedKey(kScanF9)},
      {"left held, F9", false, kRightButton, ExtendedKey(kScanF9)},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    ScriptTerminal term;
    Console con(term);
    int result = 0;
    con.MouseReset(result);
    bool ended = false;
    con.SetHotKey(HotKey::kF9, [&] {
      ended = true;
      con.EndProgram();
    });
    con.ArmHotKey(HotKey::kF9);
    term.Event(InputEvent::Mouse(c.right, true, 80, 40)).Key(c.key);
    if (c.key == ExtendedKey(kScanF9)) {
      EXPECT_THROW(WaitForKeyOrClick(con, c.buttons), ProgramEnd);
      EXPECT_TRUE(ended);
    } else {
      const UserInput in = WaitForKeyOrClick(con, c.buttons);
      EXPECT_EQ(in.key, c.key);
      EXPECT_EQ(in.down, kNoButton);
    }
    EXPECT_TRUE(term.empty());
  }
}

// A release that came while only keys were awaited still counts: the next
// click is the left button's alone, not a right button thought still down.
TEST_F(WaitsWidgetTest, AReleaseDuringAWaitForAKeyIsNotLost) {
  term_.Event(InputEvent::Mouse(true, true, 80, 40))
      .Key("a")
      .Event(InputEvent::Mouse(true, false, 80, 40))
      .Key("b");
  EXPECT_EQ(con_.WaitKey(), "a");
  EXPECT_EQ(con_.WaitKey(), "b");
  term_.ClickPixel(160, 96);
  const UserInput in = WaitForKeyOrClick(con_, kBothButtons);
  EXPECT_EQ(in.key, "");
  EXPECT_EQ(in.down, kLeftButton);
  EXPECT_TRUE(term_.empty());
}

// A menu reads the item where the button went down; a grid screen acts
// where it came up.
TEST_F(WaitsWidgetTest, PressAndReleaseKeepTheirOwnPositions) {
  term_.Event(InputEvent::Mouse(false, true, 80, 40))
      .Event(InputEvent::Mouse(false, false, 160, 96));
  const UserInput in = WaitForKeyOrClick(con_, kBothButtons);
  EXPECT_EQ(in.down, kLeftButton);
  EXPECT_EQ(in.x, 80);
  EXPECT_EQ(in.y, 40);
  EXPECT_EQ(in.up_x, 160);
  EXPECT_EQ(in.up_y, 96);
  EXPECT_TRUE(term_.empty());
}

// A hot key's handler runs inside the wait; the look after it lets the
// screen be redrawn before the next key is taken.
TEST_F(WaitsWidgetTest, HotKeyRunsAndTheLookAfterItSeesItsWork) {
  bool redraw_asked = false;
  int redraws = 0;
  con_.SetHotKey(HotKey::kF1, [&] { redraw_asked = true; });
  con_.ArmHotKey(HotKey::kF1);
  term_.Key(kScanF1).Key("a");
  const UserInput in = WaitForKeyOrClick(con_, kBothButtons, [&] {
    if (redraw_asked) ++redraws;
    redraw_asked = false;
  });
  EXPECT_EQ(in.key, "a");
  EXPECT_EQ(redraws, 1);
}

}  // namespace
}  // namespace halvero
