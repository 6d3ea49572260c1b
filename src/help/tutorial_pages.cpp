#include "help/tutorial_pages.h"

#include <cassert>

namespace halvero {
namespace {

// Every line is exactly its page's width.

constexpr std::string_view kTutorialPage1[] = {
    "                                                                      ",
    "                      HALVERO.EXE----  TUTORIAL                       ",
    "                                                                      ",
    "  This tutorial explains the keys and the screens of the program and  ",
    "  takes only a few minutes.  An early version of the program cut the  ",
    "  author's own negotiations short, saved a good deal in fees and led  ",
    "  to a solution both sides found fair.  The hours saved were money:   ",
    "  The attorney cost $175 per hour.                                    ",
    "                                                                      ",
    "                                                                      ",
    "  This program  was purposely designed  to look  and operate simple.  ",
    "  However,  underneath is a lot of detailed calculation and support.  ",
    "  It is self contained and no User Manual is required nor included.   ",
    "                                                                      ",
    "  The \" COUPLECASHPLAN - MAIN MENU\" is the hub of a wheel: every item ",
    "  of the program sits at the end of one of its spokes.  Except for the",
    "  hot keys, every request you make goes through the hub, and every    ",
    "  screen you leave brings you back to it.                             ",
    "                                                                      ",
    "                                                                      ",
    "                                        Press any key to continue...  ",
};

constexpr std::string_view kTutorialPage2[] = {
    "                                                                      ",
    "  The screen behind this box is the FINANCIAL DATA screen, typical of ",
    "  all DATA screens.  Its bar graphs follow every amount as you type.  ",
    "  At the bottom is the hot-key bar:  [F1] Immediate Help,             ",
    "  [F3] Save & Exit,  [F5] WORK screen,  [F9] Immediate Exit.          ",
    "  [F1], [F3] and [F9] work at any time; [F5] opens the WORK screen    ",
    "  behind the row the cursor is on.                                    ",
    "                                                                      ",
    "  The arrow keys move the cursor from cell to cell.  Apart from the   ",
    "  amounts you type, [PgDn], [Esc], [F7] and [Enter] are the only      ",
    "  other keys used: [Enter] ends an amount, [F7] leaves a WORK screen  ",
    "  and [PgDn] or [Esc] leave a screen.                                 ",
    "                                                                      ",
    "  The left mouse button can select a menu item  OR identify a column  ",
    "  and row for data entry.  The right button mimics the [PgDn] key.    ",
    "                                                                      ",
    "                                    Press  [PgDn]  for next page...   ",
};

constexpr std::string_view kTutorialPage3[] = {
    "                                                                    ",
    "  Since you are here, you successfully pressed [PgDn].  It's really ",
    "  that simple.  Behind this box is the Deduction WORK screen of the ",
    "  two income-tax lines: from it and the Tax Rate screen the program ",
    "  estimates the taxes of both parties.  They are the only screens   ",
    "  whose hot-key bar shows both [F7] and [F5]: [F5] goes from one to ",
    "  the other, and [F7] returns to the DATA screen, as it does from   ",
    "  every WORK screen.                                                ",
    "                                                                    ",
    "  For convenience & flexibility,  all DATA screens are accessed via ",
    "  the MAIN MENU while all WORK screens are through the DATA screens.",
    "                                                                    ",
    "  Think \"what if\": change an amount on a WORK or DATA screen, then  ",
    "  compare the bottom lines before and after.  Every total follows at",
    "  once, so each idea can be tried, kept or taken back in seconds.   ",
    "                                                                    ",
    "                                                                    ",
    "                      Press either [PgDn] or [Esc] for next page... ",
};

constexpr std::string_view kTutorialPage4[] = {
    "                                                                      ",
    " The remaining items to be discussed are help,  printing,  and files. ",
    " Hopefully, the HELP screens (access via [F1] ) are self explanatory. ",
    "                                                                      ",
    " PRINT REPORT offers a one-page SUMMARY or a DETAILED report with all ",
    " the WORK screens, in draft mode at 10 characters per inch and 66     ",
    " lines to each 8.5 by 11 inch page.                                   ",
    "                                                                      ",
    " RETRIEVE and SAVE list the *.ATT files and the sub-directories of the",
    " current directory.  Type a file name without its suffix: the program ",
    " adds ATT itself.  The demonstration files EXAMPLE.ATT and SAMPLE.ATT ",
    " show cases already filled in; try them.  The HELP screen on files    ",
    " explains paths, files and codewords.                                 ",
    "                                                                      ",
    "                                                                      ",
    " Very little magic is left in this world!  Your attorney will request ",
    " these same figures anyway; gathering them here first saves hours of  ",
    " paid time and gives both of you the same facts to talk about.        ",
    "                                                                      ",
    "                                                                      ",
    "   Press either [PgDn], [Esc], or Right Mouse Button for next page... ",
};

constexpr std::string_view kTutorialPage5[] = {
    "                                                                        ",
    "  Now experiment!  A case file on disk changes only when you SAVE, so   ",
    "  try amounts, watch the bar graphs move and compare the bottom lines.  ",
    "  There are only 3 DATA screens, backed by 37 WORK screens and the      ",
    "  tax calculations, so finding your way around is quick.                ",
    "                                                                        ",
    "  The 11 HELP screens (via [F1]) answer most other questions about      ",
    "  keys, screens, files, graphs and taxes.                               ",
    "                                                                        ",
    "                                                                        ",
    "  This program is very helpful if you and your spouse understand that:  ",
    "    1. lawyers and accountants are costly, so settle what you can;      ",
    "    2. revenge makes both of you poorer, never richer;                  ",
    "    3. either the two of you agree, or a judge decides for you.         ",
    "                                                                        ",
    "  Help decide YOUR OWN FATE based on YOUR OWN FINANCIAL FACTS.          ",
    "                                                                        ",
    "  Remember, this is only a program and is FOR GUIDANCE ONLY. It cannot  ",
    "  substitute for a competent attorney and/or accountant.  GOOD LUCK !!  ",
    "                                                                        ",
    "        Use [PgDn], [Esc], or Right Mouse Button to exit most screens.  ",
};

// Indexed by page; 0 unused.
const TutorialPageText kPages[] = {
    {},
    {Backdrop::kWhite,
     2,
     70,
     {kWhite, kBlue},
     {kYellow, kBlue},
     0,
     0,
     {},
     kTutorialPage1},
    {Backdrop::kFinancials,
     5,
     70,
     {kYellow, kMagenta},
     {kWhite, kMagenta},
     21,
     5,
     {kLightCyan + kBlinking, kMagenta},
     kTutorialPage2},
    {Backdrop::kDeduction,
     4,
     68,
     {kWhite, kRed},
     {kYellow, kRed},
     21,
     6,
     {kYellow + kBlinking, kRed},
     kTutorialPage3},
    {Backdrop::kBlue,
     3,
     70,
     {kWhite, kGreen},
     {kLightCyan, kGreen},
     23,
     5,
     {kLightCyan + kBlinking, kGreen},
     kTutorialPage4},
    {Backdrop::kWhite,
     2,
     72,
     {kLightCyan, kBlue},
     {kWhite, kBlue},
     22,
     4,
     {kWhite + kBlinking, kBlue},
     kTutorialPage5},
};

}  // namespace

const TutorialPageText& TutorialPage(int page) {
  assert(page >= 1 && page <= kTutorialPages);
  return kPages[page];
}

}  // namespace halvero
