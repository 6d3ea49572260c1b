#include "help/settlement_help.h"

#include <string_view>

#include "help/help_menu.h"
#include "help/help_pages.h"
#include "widgets/waits.h"

namespace halvero {
namespace {

constexpr std::string_view kLines[] = {
    "                 ******** WHO PAYS WHOM - SETTLEMENT ********            "
    " ",
    "                                                                         "
    " ",
    "  This screen answers the question a couple and their mediator come "
    "with: ",
    "  with this division, who pays whom?  Each column is one proposal: the   "
    " ",
    "  case in memory first, then up to two case files read with [F5] (the    "
    " ",
    "  case in memory stays as it is); [F6] drops the last one read.          "
    " ",
    "                                                                         "
    " ",
    "  THE PAYMENT.  The Common column is divided at the target share; then   "
    " ",
    "  one party pays the other so that each holds exactly the target share   "
    " ",
    "  of the whole net worth.  It changes hands once; it is not alimony.     "
    " ",
    "  ALIMONY TO EVEN is the monthly alimony HIS would pay (negative: HERS   "
    " ",
    "  pays) for both Balance Remaining figures to come out equal.            "
    " ",
    "                                                                         "
    " ",
    "  THE TARGET SHARE is HIS share in percent; HERS gets the rest.  50 is "
    "an ",
    "  equal split, not a rule of law: it is an assumption to negotiate.  "
    "Type ",
    "  another share from 0 to 100 over it; anything else is refused.         "
    " ",
    "                                                                         "
    " ",
    "  BEFORE TAX.  Every value is taken as entered: a pension, an IRA or a   "
    " ",
    "  house is not worth its face value in cash once taxes and the costs of  "
    " ",
    "  a sale are paid, and alimony to even holds all taxes as they are.      "
    " ",
    "  [F7] prints the screen as a one-page report.                           "
    " ",
    "             PRESS any key to return to the previous screen.             "
    " ",
};

constexpr HelpPageText kPage{2, 2, kLines};

}  // namespace

void SettlementHelp(Shared& s) {
  DrawHelpPage(s, kPage);
  s.console.MouseShow();
  // As on every help page, the left button does not close it.
  WaitForKeyOrClick(s.console, kRightButton);
  s.console.MouseShow();
}

}  // namespace halvero
