// The texts and settings of the tutorial's five pages, one text per page.
#ifndef HALVERO_HELP_TUTORIAL_PAGES_H_
#define HALVERO_HELP_TUTORIAL_PAGES_H_

#include <span>
#include <string_view>

#include "console/colours.h"

namespace halvero {

constexpr int kTutorialPages = 5;

// What lies behind a page.
enum class Backdrop { kWhite, kFinancials, kDeduction, kBlue };

struct TutorialPageText {
  Backdrop backdrop;
  int top;
  int width;  // the page is centred: left column (80 - width) / 2
  ColourPair body;
  ColourPair last_line;
  // Where and how the last line is redrawn, blinking, after a key that does
  // not turn the page; row 0 on the first page, which any key turns.
  int prompt_row, prompt_column;
  ColourPair prompt;
  std::span<const std::string_view> lines;  // each `width` long
};

// Page 1-5.
const TutorialPageText& TutorialPage(int page);

}  // namespace halvero

#endif  // HALVERO_HELP_TUTORIAL_PAGES_H_
