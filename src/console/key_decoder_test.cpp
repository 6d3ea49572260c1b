#include "console/key_decoder.h"

#include <curses.h>
#include <gtest/gtest.h>

#include "console/keys.h"

namespace halvero {
namespace {

using Kind = SequenceMatch::Kind;

std::string Ext(int scan) { return ExtendedKey(scan); }

TEST(KeyDecoderTest, EscapeSequencesOfEachTerminalGiveDosKeys) {
  struct Case {
    const char* what;
    std::string bytes;
    std::string key;
  } cases[] = {
      {"xterm F1", "\x1bOP", Ext(kScanF1)},
      {"xterm F4", "\x1bOS", Ext(kScanF4)},
      {"vt220 F1", "\x1b[11~", Ext(kScanF1)},
      {"F3", "\x1b[13~", Ext(kScanF3)},
      {"F5", "\x1b[15~", Ext(kScanF5)},
      {"F6", "\x1b[17~", Ext(kScanF6)},
      {"F7", "\x1b[18~", Ext(kScanF7)},
      {"F9", "\x1b[20~", Ext(kScanF9)},
      {"F10", "\x1b[21~", Ext(kScanF10)},
      {"linux console F1", "\x1b[[A", Ext(kScanF1)},
      {"linux console F5", "\x1b[[E", Ext(kScanF5)},
      {"Up", "\x1b[A", Ext(kScanUp)},
      {"Down (application mode)", "\x1bOB", Ext(kScanDown)},
      {"Right", "\x1b[C", Ext(kScanRight)},
      {"Left (application mode)", "\x1bOD", Ext(kScanLeft)},
      {"Home, vt220", "\x1b[1~", Ext(kScanHome)},
      {"Home, xterm", "\x1b[H", Ext(kScanHome)},
      {"Home, rxvt", "\x1b[7~", Ext(kScanHome)},
      {"End, vt220", "\x1b[4~", Ext(kScanEnd)},
      {"End, xterm", "\x1bOF", Ext(kScanEnd)},
      {"Ins", "\x1b[2~", Ext(kScanIns)},
      {"Del", "\x1b[3~", Ext(kScanDel)},
      {"PgUp", "\x1b[5~", Ext(kScanPgUp)},
      {"PgDn", "\x1b[6~", Ext(kScanPgDn)},
      {"Ctrl+Up reads as Up", "\x1b[1;5A", Ext(kScanUp)},
      {"Shift+F1 (CSI form) reads as F1", "\x1b[1;2P", Ext(kScanF1)},
      {"Shift+F9 reads as F9", "\x1b[20;2~", Ext(kScanF9)},
      {"keypad Enter", "\x1bOM", "\r"},
      {"keypad 7", "\x1bOw", "7"},
      {"keypad point", "\x1bOn", "."},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    const SequenceMatch m = MatchEscapeSequence(c.bytes);
    EXPECT_EQ(m.kind, Kind::kKey);
    EXPECT_EQ(m.key, c.key);
  }
}

TEST(KeyDecoderTest, UnfinishedSequencesAskForMoreBytes) {
  for (const char* bytes : {"\x1b", "\x1b[", "\x1bO", "\x1b[1", "\x1b[1;",
                            "\x1b[15", "\x1b[[", "\x1b[<0;12"}) {
    SCOPED_TRACE(bytes + 1);
    EXPECT_EQ(MatchEscapeSequence(bytes).kind, Kind::kPrefix);
  }
}

TEST(KeyDecoderTest, EscFollowedByOtherKeysIsALoneEsc) {
  // Esc then a letter, or Esc twice: the Esc is a key of its own and what
  // follows is read again.
  for (const char* bytes : {"\x1bx", "\x1b\x1b", "\x1b\r", "\x1b[\x1b"}) {
    EXPECT_EQ(MatchEscapeSequence(bytes).kind, Kind::kNone);
  }
  EXPECT_EQ(MatchEscapeSequence(std::string(40, '1').insert(0, "\x1b[")).kind,
            Kind::kNone);
}

TEST(KeyDecoderTest, UnknownWholeSequencesAreSwallowed) {
  // Bracketed paste marker, keypad centre, an unknown SS3 key: never typed
  // into a cell as text.
  for (const char* bytes : {"\x1b[200~", "\x1b[E", "\x1bOE", "\x1b[99~"}) {
    EXPECT_EQ(MatchEscapeSequence(bytes).kind, Kind::kIgnored) << bytes + 1;
  }
}

TEST(KeyDecoderTest, SgrMouseReports) {
  struct Case {
    const char* bytes;
    Kind kind;
    bool right;
    bool pressed;
    int column;
    int row;
  } cases[] = {
      {"\x1b[<0;1;1M", Kind::kMouse, false, true, 0, 0},
      {"\x1b[<0;80;25m", Kind::kMouse, false, false, 79, 24},
      {"\x1b[<2;38;8M", Kind::kMouse, true, true, 37, 7},
      {"\x1b[<2;38;8m", Kind::kMouse, true, false, 37, 7},
      {"\x1b[<16;5;5M", Kind::kMouse, false, true, 4, 4},     // Ctrl held
      {"\x1b[<1;5;5M", Kind::kIgnored, false, false, 0, 0},   // middle button
      {"\x1b[<32;5;5M", Kind::kIgnored, false, false, 0, 0},  // drag motion
      {"\x1b[<64;5;5m", Kind::kIgnored, false, false, 0, 0},  // wheel "up"
      {"\x1b[<66;5;5M", Kind::kIgnored, false, false, 0, 0},  // wheel left
      {"\x1b[<0;5M", Kind::kIgnored, false, false, 0, 0},     // malformed
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.bytes + 1);
    const SequenceMatch m = MatchEscapeSequence(c.bytes);
    ASSERT_EQ(m.kind, c.kind);
    if (c.kind != Kind::kMouse) continue;
    EXPECT_EQ(m.right_button, c.right);
    EXPECT_EQ(m.pressed, c.pressed);
    EXPECT_EQ(m.column, c.column);
    EXPECT_EQ(m.row, c.row);
  }
}

// The wheel moves the highlight as Up and Down do, with Ctrl or Shift too.
TEST(KeyDecoderTest, MouseWheelReadsAsUpAndDown) {
  struct Case {
    const char* bytes;
    std::string key;
  } cases[] = {
      {"\x1b[<64;5;5M", Ext(kScanUp)},
      {"\x1b[<65;70;20M", Ext(kScanDown)},
      {"\x1b[<81;1;1M", Ext(kScanDown)},  // Ctrl held
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.bytes + 1);
    const SequenceMatch m = MatchEscapeSequence(c.bytes);
    ASSERT_EQ(m.kind, Kind::kKey);
    EXPECT_EQ(m.key, c.key);
  }
}

TEST(KeyDecoderTest, CursesKeyCodes) {
  struct Case {
    int code;
    std::string key;
  } cases[] = {
      {KEY_F(1), Ext(kScanF1)},    {KEY_F(3), Ext(kScanF3)},
      {KEY_F(9), Ext(kScanF9)},    {KEY_F(10), Ext(kScanF10)},
      {KEY_UP, Ext(kScanUp)},      {KEY_DOWN, Ext(kScanDown)},
      {KEY_LEFT, Ext(kScanLeft)},  {KEY_RIGHT, Ext(kScanRight)},
      {KEY_PPAGE, Ext(kScanPgUp)}, {KEY_NPAGE, Ext(kScanPgDn)},
      {KEY_HOME, Ext(kScanHome)},  {KEY_END, Ext(kScanEnd)},
      {KEY_IC, Ext(kScanIns)},     {KEY_DC, Ext(kScanDel)},
      {KEY_C3, Ext(kScanPgDn)},    {KEY_A1, Ext(kScanHome)},
      {KEY_BACKSPACE, "\b"},       {KEY_ENTER, "\r"},
      {KEY_F(13), Ext(84)},  // Shift+F1
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.code);
    EXPECT_EQ(KeyFromCursesCode(c.code), c.key);
  }
  EXPECT_EQ(KeyFromCursesCode(KEY_F(11)), std::nullopt);
  EXPECT_EQ(KeyFromCursesCode(KEY_RESIZE), std::nullopt);
}

TEST(KeyDecoderTest, ModifiedKeysCursesKnowsOnlyByName) {
  EXPECT_EQ(KeyFromCursesName("kUP5"), Ext(kScanUp));
  EXPECT_EQ(KeyFromCursesName("kDN3"), Ext(kScanDown));
  EXPECT_EQ(KeyFromCursesName("kNXT5"), Ext(kScanPgDn));
  EXPECT_EQ(KeyFromCursesName("kDC"), Ext(kScanDel));
  EXPECT_EQ(KeyFromCursesName("kxIN"), std::nullopt);
  EXPECT_EQ(KeyFromCursesName(""), std::nullopt);
}

TEST(KeyDecoderTest, TypedCharacters) {
  struct Case {
    wchar_t ch;
    std::optional<std::string> key;
  } cases[] = {
      {L'\r', "\r"},
      {L'\n', "\r"},  // Enter whether CR or LF arrives
      {8, "\b"},
      {127, "\b"},  // Backspace as ^H or DEL
      {L'\t', "\t"},
      {L'E', "E"},
      {L'7', "7"},
      {L'.', "."},
      {L' ', " "},
      {L'~', "~"},
      {L'\u00e9', std::string(1, static_cast<char>(130))},  // é
      {L'\u2591', std::string(1, static_cast<char>(176))},  // ░
      {L'\u4e2d', std::nullopt},  // not in code page 437
      {0, std::nullopt},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(static_cast<int>(c.ch));
    EXPECT_EQ(KeyFromChar(c.ch), c.key);
  }
}

TEST(KeyDecoderTest, MouseCellsArePixelsOfTheDriverGrid) {
  EXPECT_EQ(PixelFromCell(0, 0).x, 0);
  EXPECT_EQ(PixelFromCell(37, 7).x, 296);  // row 8, column 38
  EXPECT_EQ(PixelFromCell(37, 7).y, 56);
  EXPECT_EQ(PixelFromCell(79, 24).x, 632);
  EXPECT_EQ(PixelFromCell(79, 24).y, 192);

  const auto press = MouseEventFromCell(true, true, 10, 5);
  ASSERT_TRUE(press.has_value());
  EXPECT_EQ(press->type, InputEvent::Type::kMouse);
  EXPECT_TRUE(press->right_button);
  EXPECT_TRUE(press->pressed);
  EXPECT_EQ(press->x, 80);
  EXPECT_EQ(press->y, 40);

  // Beyond the 80 x 25 screen of a larger window: a press is dropped, a
  // release lands on the nearest cell.
  EXPECT_FALSE(MouseEventFromCell(false, true, 85, 3).has_value());
  EXPECT_FALSE(MouseEventFromCell(false, true, 3, 30).has_value());
  const auto release = MouseEventFromCell(false, false, 85, 30);
  ASSERT_TRUE(release.has_value());
  EXPECT_FALSE(release->pressed);
  EXPECT_EQ(release->x, 632);
  EXPECT_EQ(release->y, 192);
}

}  // namespace
}  // namespace halvero
