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
  } cases[] = {
      {"left ignored at a help page", kRightButton, false, "q", "q"},
      {"right ends a help page", kRightButton, true, "q", ""},
      {"right ignored by a yes/no wait", kNoButton, true, "y", "y"},
      {"left ends a menu wait", kBothButtons, false, "q", ""},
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
    EXPECT_EQ(in.down, kNoButton);
    // A click that ended the wait leaves the key after it queued.
    if (c.key.empty()) {
      EXPECT_EQ(con.WaitKey(), c.key_after);
    }
    EXPECT_TRUE(term.empty());
  }
}

TEST_F(WaitsWidgetTest, AHeldButtonKeepsTheWaitUntilItsRelease) {
  term_.Event(InputEvent::Mouse(true, true, 80, 40)).Key("q");
  EXPECT_THROW(WaitForKeyOrClick(con_, kRightButton), ScriptEnded);
}

// A menu reads the item where the button went down; a grid screen acts
// where it came up.
TEST_F(WaitsWidgetTest, PressAndReleaseKeepTheirOwnPositions) {
  term_.Event(InputEvent::Mouse(false, true, 80, 40))
      .Event(InputEvent::Mouse(false, false, 160, 96));
  const UserInput down = WaitForKeyOrPress(con_, kBothButtons);
  EXPECT_EQ(down.down, kLeftButton);
  EXPECT_EQ(down.x, 80);
  EXPECT_EQ(down.y, 40);
  const UserInput up = WaitForRelease(con_, kLeftButton);
  EXPECT_EQ(up.down, kNoButton);
  EXPECT_EQ(up.x, 160);
  EXPECT_EQ(up.y, 96);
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
  const UserInput in = WaitForKeyOrPress(con_, kBothButtons, [&] {
    if (redraw_asked) ++redraws;
    redraw_asked = false;
  });
  EXPECT_EQ(in.key, "a");
  EXPECT_EQ(redraws, 1);
}

}  // namespace
}  // namespace halvero
