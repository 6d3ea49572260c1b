#include "widgets/error_screen.h"

#include <string>

#include "console/colours.h"
#include "console/keys.h"
#include "console/printer_sink.h"

namespace halvero {
namespace {

constexpr int kRow = 21;
constexpr int kColumn = 50;
constexpr int kWidth = 29;

constexpr char kOffLine1[] = " Check if printer is on line ";
constexpr char kOffLine2[] = " or out of paper, then ...   ";
constexpr char kOther1[] = " This error not programmed   ";
constexpr char kOther2[] = " You will have to start over ";
constexpr char kPressAnyKey[] = " Press any key to continue   ";

bool PrinterCondition(int failure) {
  return failure == kPrinterTimeout || failure == kPrinterFault ||
         failure == kPrinterOutOfPaper;
}

// The main menu's cyan comes back under the message.
void ClearMessage(Console& con) {
  for (int row = kRow; row < kRow + 3; ++row) {
    con.WriteAt(row, kColumn, kCyan, kCyan, std::string(kWidth, ' '));
  }
}

}  // namespace

bool ErrorScreen(Console& con, int failure) {
  const bool printer = PrinterCondition(failure);
  con.MouseHide();
  con.WriteAt(kRow, kColumn, kWhite, kRed, printer ? kOffLine1 : kOther1);
  con.WriteAt(kRow + 1, kColumn, kWhite, kRed, printer ? kOffLine2 : kOther2);
  con.WriteAt(kRow + 2, kColumn, kBlinking + kWhite, kRed, kPressAnyKey);
  if (!printer) con.SetColours(kNormalColours);
  con.MouseShow();
  const std::string key = con.WaitKey();
  const bool give_up = key.size() == 1 && key[0] == kKeyEsc;
  if (printer || give_up) {
    con.MouseHide();
    ClearMessage(con);
    con.MouseShow();
  }
  return !give_up;
}

}  // namespace halvero
