#include "help/help_menu.h"

#include <algorithm>
#include <iterator>
#include <string>
#include <string_view>

#include "console/colours.h"
#include "console/cp437.h"
#include "console/screen_kit.h"
#include "help/help_pages.h"
#include "widgets/popup_menu.h"
#include "widgets/waits.h"

namespace halvero {
namespace {

constexpr int kDarkShade = 178;
constexpr ColourPair kShadow{kBlack, kBlack};

// The KEYS & BUTTONS panel beside the help menu, 44 characters a line.
constexpr int kPanelColumn = 3;
constexpr int kPanelTitleRow = 2;
const std::string kPanelTitle = "              KEYS & BUTTONS                ";
const std::string kPanelLines[] = {
    " [PgDn] or [Esc]-------To exit most screens ",
    " Left[\x1b] & Right[\x1a] Arrows---Change columns ",
    " Up[\x18] & Down[\x19] Arrows---------Change rows ",
    " Left Mouse Button--------------Select item ",
    " Right Mouse Button----To exit most screens ",
    std::string(44, ' '),
};

constexpr std::string_view kMenuLines[] = {
    " INFORMATION & WORK SCREENS ",
    " **************************  ",
    " INTRODUCTION ",
    " GENERAL HELP (FUNCTION KEYS, Etc.) ",
    " MAIN MENU - Explanation ",
    " RETRIEVE or SAVE Data Files - Explanation ",
    " BAR Graphs - Explanation ",
    " CHILDREN'S EXPENSES - Explanation ",
    " ASSETS/DEBITS - Explanation ",
    " FINANCIALS (Monthly/Annual) Explanation ",
    " 1. Sale of House              ",
    " 2. Deductions & Filing Status ",
    " 3. Federal & State Tax Rates  ",
    " EXIT TO PROGRAM ",
};
constexpr MenuSpec kHelpMenu{
    .lines = kMenuLines,
    .top = 8,
    .left = 28,
    .right = 75,
    .frame = {kBlue, kLightGrey},
    .item = {kBlack, kLightGrey},
    .highlight = {kLightGrey, kBlack},
    .first_item = kFirstPageItem,
    .letter = {kBlue, kLightGrey},
    .highlighted_letter = {kBlinking + kLightGrey, kBlack},
    .pointer_x = 380,
    .title = " GENERAL HELP ",
    .title_colours = {kBlinking + kCyan, kLightGrey}};

// Every help page: yellow on magenta titles, light cyan on blue text.
constexpr int kPageColours[4] = {kYellow, kMagenta, kLightCyan, kBlue};
constexpr ColourPair kPanelTitleColours{kWhite, kMagenta};
constexpr ColourPair kPanelColours{kYellow, kMagenta};

void DrawPanel(Console& con) {
  con.WriteAt(kPanelTitleRow, kPanelColumn, kPanelTitleColours.fg,
              kPanelTitleColours.bg, kPanelTitle);
  int row = kPanelTitleRow + 1;
  for (const std::string& line : kPanelLines) {
    con.WriteAt(row++, kPanelColumn, kPanelColours.fg, kPanelColours.bg, line);
  }
  for (int r = 3; r <= 8; ++r) {
    con.WriteAt(r, 47, kShadow.fg, kShadow.bg, Glyphs(kDarkShade, 2));
  }
  con.WriteAt(9, 5, kShadow.fg, kShadow.bg, Glyphs(kDarkShade, 44));
}

// The years whose packs were found at start-up, for the pages on tax law.
std::string KnownYears(const TaxPacks& packs) {
  if (packs.packs.empty()) return "none.";
  std::string years;
  for (std::size_t i = 0; i < packs.packs.size(); ++i) {
    if (i > 0) years += i + 1 == packs.packs.size() ? " and " : ", ";
    years += std::to_string(packs.packs[i].year);
  }
  return years + ".";
}

void SetPage(Shared& s, const HelpPageText& page) {
  s.menu_text.Fill("");
  int i = 1;
  for (std::string_view line : page.lines) {
    std::string& text = s.menu_text(i++) = std::string(line);
    const std::size_t mark = text.find(kKnownYearsMark);
    if (mark == std::string::npos) continue;
    text.replace(mark, kKnownYearsMark.size(), KnownYears(s.tax_packs));
    text.resize(kHelpPageWidth, ' ');
  }
  for (int k = 0; k < 4; ++k) s.menu_box_colours(k + 1) = kPageColours[k];
  s.menu_box_colours(7) = static_cast<int>(page.lines.size());
  s.menu_box_colours(8) = page.title;
  s.menu_box_geometry(1) = page.top;
  s.menu_box_geometry(2) = kHelpPageWidth;
}

// Two panels, rows 2-9 and 12-23, split by a white row; the comma note and
// the HOT keys heading stand out in title colours.
void GeneralHelpMarks(Shared& s) {
  Console& con = s.console;
  const std::string& blank_line = s.menu_text(9);
  con.WriteAt(9, 3, kYellow, kMagenta, s.menu_text(8));
  con.WriteAt(12, 3, kYellow, kMagenta, s.menu_text(11));
  con.WriteAt(10, 4, kBlack, kBlack, blank_line);
  con.WriteAt(11, 3, kLightGrey, kLightGrey, blank_line + "  ");
  con.WriteAt(12, 77, kLightGrey, kLightGrey, "  ");
  con.WriteAt(10, 3, kLightGrey, kLightGrey, "  ");
}

// Samples of the graphs' bars and colours over the blanks of the text.
void BarGraphMarks(Console& con) {
  struct Mark {
    int row, column, fg, bg;
    std::string text;
  };
  const std::string bar = Glyphs(254, 2);
  const Mark marks[] = {
      {15, 48, kLightGrey, kLightGrey, " "},  // the white break
      {14, 21, kLightGrey, kBlue,
       " Income more than Expenses   Income less than Expenses"},
      {15, 23, kWhite, kBlue, Glyphs(249, 4)},
      {10, 14, kLightGreen, kBlue, bar},
      {17, 49, kLightGreen, kBlue, bar},
      {15, 27, kLightGreen, kBlue, Glyphs(254, 21)},
      {15, 49, kLightGreen, kBlue, Glyphs(254, 23)},
      {10, 42, kLightRed, kBlue, bar},
      {15, 72, kLightRed, kBlue, bar},
      {17, 19, kLightRed, kBlue, bar},
      {15, 29, kLightRed, kBlue, Glyphs(254, 19)},
      {11, 65, kLightBlue, kBlue, bar},
      {19, 29, kLightBlue, kBlue, bar},
      {12, 45, kLightCyan, kBlue, Glyphs(247)},
      {19, 60, kLightCyan, kBlue, Glyphs(247)},
  };
  for (const Mark& m : marks) con.WriteAt(m.row, m.column, m.fg, m.bg, m.text);
}

// The word WARNING stands out at the start of its line.
void WarningMark(Shared& s) {
  constexpr std::string_view kWarning = "WARNING";
  const int top = s.menu_box_geometry(1);
  const int left = (kScreenColumns - s.menu_box_geometry(2)) / 2;
  for (int i = 1; i <= s.menu_box_colours(7); ++i) {
    const std::size_t at = s.menu_text(i).find(kWarning);
    if (at == std::string::npos) continue;
    s.console.WriteAt(top + i - 1, left + static_cast<int>(at), kYellow, kBlue,
                      kWarning);
  }
}

void ShowPage(Shared& s, int item) {
  Console& con = s.console;
  DrawHelpPage(s, HelpPageFor(item));
  con.MouseHide();
  switch (item) {
    case kGeneralHelpItem:
      GeneralHelpMarks(s);
      break;
    case kBarGraphsItem:
      BarGraphMarks(con);
      break;
    case kDeductionsItem:
    case kTaxRatesItem:
      WarningMark(s);
      break;
    default:
      break;
  }
  con.MouseShow();
  // The left button is ignored, so a click cannot close a page by accident.
  WaitForKeyOrClick(con, kRightButton);
  con.MouseShow();
}

}  // namespace

const MenuSpec& HelpMenuSpec() { return kHelpMenu; }

void HelpMenu(Shared& s) {
  Console& con = s.console;
  DrawPanel(con);
  PopupMenu(s, kPopupHelpMenu, kHelpMenu);
  const int item = static_cast<int>(s.menu_choice);
  if (item >= kFirstPageItem && item <= kLastPageItem) {
    con.MouseHide();
    ShowPage(s, item);
  }
  con.MouseShow();
  con.SetColours(kNormalColours.fg, kNormalColours.bg);
}

void DrawHelpPage(Shared& s, const HelpPageText& page) {
  SetPage(s, page);
  s.console.SetColours(kBlack, kLightGrey);  // the whole screen white
  s.console.ClearScreen();
  HelpPage(s);
}

void HelpPage(Shared& s) {
  Console& con = s.console;
  con.MouseHide();
  con.HideCursor();
  const int top = s.menu_box_geometry(1);
  const int width = std::clamp(s.menu_box_geometry(2), 1, kScreenColumns - 4);
  const int left = (kScreenColumns - width) / 2;
  const int n = std::clamp(s.menu_box_colours(7), 1, 23);
  const int title = std::clamp(s.menu_box_colours(8), 1, n);
  const int title_fg = s.menu_box_colours(1), title_bg = s.menu_box_colours(2);
  // Each line exactly fills the page, whatever the caller put in MenuText.
  auto line = [&](int i) { return Fit(s.menu_text(i), width); };
  for (int i = 1; i <= n; ++i) {
    con.WriteAt(top + i - 1, left, s.menu_box_colours(3), s.menu_box_colours(4),
                line(i));
    con.WriteAt(top + i, left + width, kShadow.fg, kShadow.bg,
                Glyphs(kDarkShade, 2));
  }
  for (int i = 1; i < title; ++i) {
    con.WriteAt(top + i - 1, left, title_fg, title_bg, line(i));
  }
  con.WriteAt(top + n - 1, left, title_fg, title_bg, line(n));
  con.WriteAt(top + n, left + 2, kShadow.fg, kShadow.bg,
              Glyphs(kDarkShade, width));
  con.MouseShow();
}

}  // namespace halvero
