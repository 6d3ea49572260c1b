#include "widgets/message_box.h"

#include <string>

#include "console/colours.h"
#include "console/screen_kit.h"

namespace halvero {

constexpr int kMessageColumn = 8;

void ShowMessageBox(Console& con, int first_row,
                    std::span<const std::string_view> lines, AfterMessage after,
                    int blank_width) {
  int row = first_row;
  for (std::string_view line : lines)
    con.WriteAt(row++, kMessageColumn, kWhite, kRed, std::string(line));
  con.WaitKey();
  if (after == AfterMessage::kKeep) return;
  for (row = first_row; row < first_row + static_cast<int>(lines.size()); ++row)
    con.WriteAt(row, kMessageColumn, kWhite, kBlack, Blanks(blank_width));
}

}  // namespace halvero
