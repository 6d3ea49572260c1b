// The texts of the eleven help pages, one text per page, and where each page
// stands. HelpMenu shows them; nothing else reads them.
#ifndef HALVERO_HELP_HELP_PAGES_H_
#define HALVERO_HELP_HELP_PAGES_H_

#include <span>
#include <string_view>

namespace halvero {

// Help menu items 3-13 open a page; 14 (EXIT TO PROGRAM) opens none.
constexpr int kFirstPageItem = 3;
constexpr int kLastPageItem = 13;

constexpr int kHelpPageWidth = 74;

// The help menu items of the pages that carry extra marks.
constexpr int kGeneralHelpItem = 4;
constexpr int kBarGraphsItem = 7;
constexpr int kDeductionsItem = 12;
constexpr int kTaxRatesItem = 13;

// Stands in a page line for the years whose tax packs were found.
constexpr std::string_view kKnownYearsMark = "@YEARS@";

struct HelpPageText {
  int top;    // screen row of the first line
  int title;  // lines 1 to title - 1 are drawn in the title colours
  std::span<const std::string_view> lines;  // each kHelpPageWidth long
};

// The page opened by help menu item `item` (kFirstPageItem-kLastPageItem).
const HelpPageText& HelpPageFor(int item);

}  // namespace halvero

#endif  // HALVERO_HELP_HELP_PAGES_H_
