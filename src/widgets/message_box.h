// The white-on-red message boxes of the file box and of SAVE and RETRIEVE:
// a few lines at column 8, shown until the user presses a key.
#ifndef HALVERO_WIDGETS_MESSAGE_BOX_H_
#define HALVERO_WIDGETS_MESSAGE_BOX_H_

#include <span>
#include <string_view>

#include "console/console.h"

namespace halvero {

enum class AfterMessage {
  kKeep,   // the screen is redrawn by the caller anyway
  kBlank,  // the box's rows go back to blank, `blank_width` wide
};

// Writes `lines` from `first_row` down, waits for a key, then does `after`.
void ShowMessageBox(Console& con, int first_row,
                    std::span<const std::string_view> lines,
                    AfterMessage after = AfterMessage::kKeep,
                    int blank_width = 0);

}  // namespace halvero

#endif  // HALVERO_WIDGETS_MESSAGE_BOX_H_
