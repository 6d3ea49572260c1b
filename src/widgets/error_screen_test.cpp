#include "widgets/error_screen.h"

#include <gtest/gtest.h>

#include <string>

#include "console/colours.h"
#include "console/console.h"
#include "console/keys.h"
#include "console/printer_sink.h"
#include "console/screen_test_support.h"
#include "console/script_terminal.h"

namespace halvero {
namespace {

std::string Row(const Console& con, int row) {
  return con.screen().RowBytes(row).substr(49, 29);
}

// A printer that can be put right asks for that and takes its message off
// after the key; any other failure says so and leaves it for the next screen.
TEST(ErrorScreenTest, MessageAndAnswerByFailure) {
  const struct {
    int failure;
    std::string key;
    bool retry;
    std::string first_line;  // row 21 after the key
  } cases[] = {
      {kPrinterTimeout, "x", true, std::string(29, ' ')},
      {kPrinterFault, "x", true, std::string(29, ' ')},
      {kPrinterOutOfPaper, "\x1b", false, std::string(29, ' ')},
      {kPrinterOtherFailure, "x", true, " This error not programmed   "},
      {kPrinterOtherFailure, "\x1b", false, std::string(29, ' ')},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.failure);
    ScriptTerminal term;
    Console con(term);
    term.Key(c.key);
    EXPECT_EQ(ErrorScreen(con, c.failure), c.retry);
    EXPECT_EQ(Row(con, 21), c.first_line);
    // What the user saw while the program waited for the key.
    const bool printer = c.failure != kPrinterOtherFailure;
    EXPECT_EQ(term.shown().RowBytes(22).substr(49, 29),
              printer ? " or out of paper, then ...   "
                      : " You will have to start over ");
    EXPECT_EQ(term.shown().RowBytes(23).substr(49, 29),
              " Press any key to continue   ");
    EXPECT_EQ(ColourCells(term.shown(), 23, 50, 2),
              Painted(kBlinking + kWhite, kRed, 2));
    EXPECT_EQ(ColourCells(con.screen(), 21, 50), c.first_line[1] == ' '
                                                     ? Painted(kCyan, kCyan)
                                                     : Painted(kWhite, kRed));
  }
}

}  // namespace
}  // namespace halvero
