#include "help/tutorial.h"

#include <string_view>

#include "console/colours.h"
#include "console/keys.h"
#include "datascreens/financials_screen.h"
#include "help/help_menu.h"
#include "help/tutorial_pages.h"
#include "widgets/waits.h"
#include "workscreens/deduction_work_screen.h"

namespace halvero {
namespace {

void DrawBackdrop(Shared& s, Backdrop backdrop) {
  Console& con = s.console;
  switch (backdrop) {
    case Backdrop::kWhite:
      con.SetColours(kBlack, kLightGrey);
      con.ClearScreen();
      return;
    case Backdrop::kBlue:
      con.SetColours(kBlack, kBlue);
      con.ClearScreen();
      return;
    case Backdrop::kFinancials:
      con.SetColours(kNormalColours.fg, kNormalColours.bg);
      con.ClearScreen();
      s.screen_status = kStatusDraw;
      FinancialsScreen(s);
      return;
    case Backdrop::kDeduction:
      con.SetColours(kNormalColours.fg, kNormalColours.bg);
      con.ClearScreen();
      s.screen_status = kStatusDraw;
      DeductionWorkScreen(s);
      return;
  }
}

// No line is a title; HelpPage still draws the last one in its own colours.
void SetPage(Shared& s, const TutorialPageText& page) {
  s.menu_text.Fill("");
  int i = 1;
  for (std::string_view line : page.lines) s.menu_text(i++) = line;
  s.menu_box_colours(1) = page.last_line.fg;
  s.menu_box_colours(2) = page.last_line.bg;
  s.menu_box_colours(3) = page.body.fg;
  s.menu_box_colours(4) = page.body.bg;
  s.menu_box_colours(7) = static_cast<int>(page.lines.size());
  s.menu_box_colours(8) = 1;
  s.menu_box_geometry(1) = page.top;
  s.menu_box_geometry(2) = page.width;
}

// Esc, PgDn or the right button turn the page. Any other key shows the
// prompt blinking; the left button is taken off the queue and ignored.
void WaitForNextPage(Shared& s, const TutorialPageText& page) {
  Console& con = s.console;
  for (;;) {
    const UserInput in = WaitForKeyOrClick(con, kRightButton);
    const int number = in.key.empty() ? kScanPgDn : KeyNumber(in.key);
    if (number == kKeyEsc || number == kScanPgDn) return;
    con.WriteAt(page.prompt_row, page.prompt_column, page.prompt.fg,
                page.prompt.bg, page.lines.back());
    con.SetColours(kCyan, kCyan);
  }
}

}  // namespace

void Tutorial(Shared& s) {
  for (int number = 1; number <= kTutorialPages; ++number) {
    const TutorialPageText& page = TutorialPage(number);
    DrawBackdrop(s, page.backdrop);
    SetPage(s, page);
    HelpPage(s);
    // The first page takes any key and ignores the mouse.
    if (number == 1) {
      s.console.WaitKey();
    } else {
      WaitForNextPage(s, page);
    }
  }
  s.screen_status = kStatusDraw;
}

}  // namespace halvero
