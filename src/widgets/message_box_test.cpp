#include "widgets/message_box.h"

#include <gtest/gtest.h>

#include <string>
#include <string_view>

#include "console/colours.h"
#include "console/console.h"
#include "console/screen_test_support.h"
#include "console/script_terminal.h"

namespace halvero {
namespace {

// The box is seen in white on red while the program waits for the key; after
// it, the rows either stay for the caller's redraw or go back to blank.
TEST(MessageBoxTest, ShownUntilAKeyThenKeptOrBlanked) {
  constexpr std::string_view kLines[] = {" First line. ", " Press a key "};
  for (AfterMessage after : {AfterMessage::kKeep, AfterMessage::kBlank}) {
    SCOPED_TRACE(after == AfterMessage::kKeep ? "keep" : "blank");
    ScriptTerminal term;
    Console con(term);
    term.Key("x");
    ShowMessageBox(con, 13, kLines, after, 20);
    EXPECT_EQ(term.shown().RowBytes(13).substr(7, 13), " First line. ");
    EXPECT_EQ(term.shown().RowBytes(14).substr(7, 13), " Press a key ");
    EXPECT_EQ(ColourCells(term.shown(), 14, 8, 13), Painted(kWhite, kRed, 13));
    const std::string after_row = con.screen().RowBytes(14).substr(7, 20);
    if (after == AfterMessage::kKeep) {
      EXPECT_EQ(after_row, " Press a key        ");
      EXPECT_EQ(ColourCells(con.screen(), 14, 8), Painted(kWhite, kRed));
    } else {
      EXPECT_EQ(after_row, std::string(20, ' '));
      EXPECT_EQ(ColourCells(con.screen(), 14, 8, 20),
                Painted(kWhite, kBlack, 20));
    }
  }
}

}  // namespace
}  // namespace halvero
