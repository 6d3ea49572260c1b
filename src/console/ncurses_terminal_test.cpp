#include "console/ncurses_terminal.h"

#include <curses.h>
#include <gtest/gtest.h>

#include "console/cp437.h"

namespace halvero {
namespace {

TEST(NcursesTerminalTest, GlyphTableSpotChecks) {
  struct Case {
    int code;
    const char* utf8;
  } cases[] = {
      {176, "░"}, {178, "▓"}, {179, "│"}, {183, "╖"}, {186, "║"},  {188, "╝"},
      {196, "─"}, {205, "═"}, {212, "╘"}, {218, "┌"}, {247, "≈"},  {249, "∙"},
      {254, "■"}, {24, "↑"},  {27, "←"},  {'A', "A"}, {'"', "\""}, {' ', " "},
  };
  for (const Case& c : cases) {
    EXPECT_STREQ(kCp437ToUtf8[c.code], c.utf8) << c.code;
  }
}

TEST(NcursesTerminalTest, ColoursOnSixteenColourTerminal) {
  struct Case {
    int fg, bg;
    CursesColours want;
  } cases[] = {
      {7, 1, {COLOR_WHITE, COLOR_BLUE, false, false}},
      {1, 7, {COLOR_BLUE, COLOR_WHITE, false, false}},
      {15, 4, {COLOR_WHITE + 8, COLOR_RED, false, false}},
      {6, 0, {COLOR_YELLOW, COLOR_BLACK, false, false}},  // brown
      {14, 1, {COLOR_YELLOW + 8, COLOR_BLUE, false, false}},
      {0, 11, {COLOR_BLACK, COLOR_CYAN + 8, false, false}},  // light cyan bg
      {8, 3, {COLOR_BLACK + 8, COLOR_CYAN, false, false}},
      {31, 1, {COLOR_WHITE + 8, COLOR_BLUE, false, true}},  // blinking 15
      {16, 7, {COLOR_BLACK, COLOR_WHITE, false, true}},
      {19, 5, {COLOR_CYAN, COLOR_MAGENTA, false, true}},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(MapPcColours(c.fg, c.bg, 256), c.want) << c.fg << " on " << c.bg;
    EXPECT_EQ(MapPcColours(c.fg, c.bg, 16), c.want) << c.fg << " on " << c.bg;
  }
}

TEST(NcursesTerminalTest, ColoursOnEightColourTerminal) {
  struct Case {
    int fg, bg;
    CursesColours want;
  } cases[] = {
      {7, 1, {COLOR_WHITE, COLOR_BLUE, false, false}},
      {15, 4, {COLOR_WHITE, COLOR_RED, true, false}},
      {14, 1, {COLOR_YELLOW, COLOR_BLUE, true, false}},
      {0, 11, {COLOR_BLACK, COLOR_CYAN, false, false}},
      {8, 0, {COLOR_BLACK, COLOR_BLACK, true, false}},  // dark grey
      {27, 4, {COLOR_CYAN, COLOR_RED, true, true}},     // blinking 11
  };
  for (const Case& c : cases) {
    EXPECT_EQ(MapPcColours(c.fg, c.bg, 8), c.want) << c.fg << " on " << c.bg;
  }
}

TEST(NcursesTerminalTest, FortyColumnCellsFillTwoTerminalColumns) {
  struct Case {
    unsigned char code;
    const char* shown;
  } cases[] = {
      {'H', "Ｈ"}, {'a', "ａ"}, {'.', "．"},     {'!', "！"},
      {'~', "～"}, {'0', "０"}, {' ', "\u3000"}, {176, "░░"},
      {219, "██"}, {254, "■■"}, {196, "──"},     {205, "══"},  // lines run on
      {218, " ┌"}, {183, "─╖"}, {212, " ╘"},     {188, "═╝"},  // title frame
      {179, " │"}, {186, " ║"}, {130, "é "},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(WideCellText(c.code), c.shown) << static_cast<int>(c.code);
  }
  // The opening title as the terminal shows it.
  std::string title;
  for (char c : std::string("HALVERO.EXE")) {
    title += WideCellText(static_cast<unsigned char>(c));
  }
  EXPECT_EQ(title, "ＨＡＬＶＥＲＯ．ＥＸＥ");
}

TEST(NcursesTerminalTest, FortyColumnCellsWithoutFullwidthGlyphs) {
  // The Linux console: ASCII spread out with spaces, the rest as before.
  EXPECT_EQ(WideCellText('H', false), "H ");
  EXPECT_EQ(WideCellText(' ', false), "  ");
  EXPECT_EQ(WideCellText(176, false), "░░");
  EXPECT_EQ(WideCellText(183, false), "─╖");
  EXPECT_FALSE(HasFullwidthGlyphs("linux"));
  EXPECT_FALSE(HasFullwidthGlyphs("linux-16color"));
  EXPECT_TRUE(HasFullwidthGlyphs("xterm-256color"));
  EXPECT_TRUE(HasFullwidthGlyphs("tmux-256color"));
  EXPECT_TRUE(HasFullwidthGlyphs("screen-256color"));
}

TEST(NcursesTerminalTest, TooSmallMessageNamesTheSizeNeeded) {
  const std::vector<std::string> lines = TooSmallMessage(80, 24);
  ASSERT_FALSE(lines.empty());
  std::string all;
  for (const std::string& line : lines) {
    EXPECT_LE(line.size(), 80u);
    all += line + " ";
  }
  EXPECT_NE(all.find("80 columns by 25 rows"), std::string::npos) << all;
  EXPECT_NE(all.find("80 columns by 24 rows"), std::string::npos) << all;

  for (const std::string& line : TooSmallMessage(30, 10)) {
    EXPECT_LE(line.size(), 30u) << line;
  }
}

// A larger window shows the screen in its middle; a smaller or exact one
// keeps it at the corner.
TEST(NcursesTerminalTest, ScreenIsCentredInALargerWindow) {
  EXPECT_EQ(CentredOrigin(80, 25), (ScreenOrigin{0, 0}));
  EXPECT_EQ(CentredOrigin(100, 30), (ScreenOrigin{10, 2}));
  EXPECT_EQ(CentredOrigin(81, 26), (ScreenOrigin{0, 0}));
  EXPECT_EQ(CentredOrigin(200, 60), (ScreenOrigin{60, 17}));
  EXPECT_EQ(CentredOrigin(70, 20), (ScreenOrigin{0, 0}));
}

// Only a terminal type that can place the cursor is taken over; the check
// reads its description and writes nothing.
TEST(NcursesTerminalTest, TerminalsThatCannotPlaceTheCursorAreRefused) {
  EXPECT_FALSE(CanAddressCursor("dumb"));
  EXPECT_FALSE(CanAddressCursor(""));
  EXPECT_FALSE(CanAddressCursor(nullptr));
  EXPECT_FALSE(CanAddressCursor("no-such-terminal-type"));
  EXPECT_TRUE(CanAddressCursor("xterm-256color"));
  EXPECT_TRUE(CanAddressCursor("linux"));
}

TEST(NcursesTerminalTest, Utf8BothWays) {
  const std::u32string chars = {U'A', U'\u00e9', U'\u2591', U'\uff21',
                                U'\U0001F600'};
  std::string text;
  for (char32_t c : chars) text += Utf8Of(c);
  EXPECT_EQ(text, "A\u00e9\u2591\uff21\U0001F600");
  EXPECT_EQ(CharactersOf(text), chars);
  EXPECT_EQ(WideCellText('A'), "\uff21");
  EXPECT_EQ(WideCellText(' '), "\u3000");
}

}  // namespace
}  // namespace halvero
