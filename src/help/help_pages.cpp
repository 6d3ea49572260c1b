#include "help/help_pages.h"

#include <cassert>

namespace halvero {
namespace {

// Every line is exactly kHelpPageWidth characters; the last is the page's
// "PRESS any key" line. Characters 24-27 are the arrow glyphs.

constexpr std::string_view kIntroduction[] = {
    "                       ******** INTRODUCTION ********                    "
    " ",
    "                                                                         "
    " ",
    "  When a marriage ends, money decides a large part of the settlement:    "
    " ",
    "  who keeps the house, who pays which debts, how the children are        "
    " ",
    "  supported and what each of you has left to live on afterwards.         "
    " ",
    "                                                                         "
    " ",
    "  A negotiation is fair when both of you leave it feeling that you were  "
    " ",
    "  treated fairly.  That is much easier when both sides look at the same  "
    " ",
    "  figures, laid out the same way, instead of arguing over guesses.       "
    " ",
    "                                                                         "
    " ",
    "  HALVERO sets out your finances on three DATA screens, one per concern: "
    " ",
    "     1. the CHILDREN'S expenses,                                         "
    " ",
    "     2. the ASSETS and DEBITS held in COMMON, by HIM and by HER,         "
    " ",
    "     3. the yearly and monthly FINANCIALS (income and expenses) of each. "
    " ",
    "  The bottom line of each screen tells all: one row sums up the story.   "
    " ",
    "                                                                         "
    " ",
    "  It is meant FOR GUIDANCE ONLY and cannot replace an attorney or an     "
    " ",
    "  accountant, who should review every legal and financial decision.      "
    " ",
    "  The program is designed to be simple and contains all instructions.    "
    " ",
    "                                                                         "
    " ",
    "             PRESS any key to return to the previous screen.             "
    " ",
};

constexpr std::string_view kGeneralHelp[] = {
    "  The following keys are used to manipulate cursor, data, and/or "
    "screens: ",
    "    Up[\x18"
    "] & Down[\x19"
    "] Arrows ...... select the row (the item) to work on    ",
    "    Left[\x1b"
    "] & Right[\x1a"
    "] Arrows ... select the column (HIS, HERS, ...)      ",
    "    [PgDn] or [Esc] ............ leave this screen for the next one      "
    " ",
    "    Left Mouse Button .......... selects an item, or a row and column    "
    " ",
    "    Right Mouse Button ......... leaves the screen, just like [PgDn]     "
    " ",
    "    [Enter] ends an amount; [Backspace] takes back the last digit typed  "
    " ",
    "  NOTE: type amounts WITHOUT commas: 12500.50, never 12,500.50           "
    " ",
    "                                                                         "
    " ",
    "                                                                         "
    " ",
    "  HOT keys, working on every DATA and WORK screen:                       "
    " ",
    "    [F1]  HELP: this menu of help screens, then back where you were.     "
    " ",
    "    [F3]  SAVE & EXIT: asks for a file name and codeword, saves, ends.   "
    " ",
    "    [F5]  opens the WORK screen behind the row the cursor is on.         "
    " ",
    "    [F7]  back to the DATA screen, carrying the WORK totals forward.     "
    " ",
    "    [F9]  IMMEDIATE EXIT: ends at once, without saving to a file.        "
    " ",
    "                                                                         "
    " ",
    "  The codeword only stops a case being opened by mistake. It is NOT      "
    " ",
    "  encryption: anyone with the file can read its labels and amounts.      "
    " ",
    "  Data not saved when END or [F9] ends the program are kept in a         "
    " ",
    "  recovery file; the next start names it, and RETRIEVE reads it back.    "
    " ",
    "            PRESS any key to return to the previous screen.              "
    " ",
};

constexpr std::string_view kMainMenu[] = {
    "                  COUPLECASHPLAN - MAIN MENU help screen                 "
    " ",
    "                                                                         "
    " ",
    "  Choose a line of the main menu in any of three ways:                   "
    " ",
    "    - move the highlight with the Up and Down arrows and press [Enter]   "
    " ",
    "      (with NumLock off, so that the number pad's arrows move);          "
    " ",
    "    - click the line with the left mouse button;                         "
    " ",
    "    - type the highlighted letter of the line.                           "
    " ",
    "  The Introductory Tutorial is the last line, at the bottom of the menu. "
    " ",
    "                                                                         "
    " ",
    "  The first 4 lines bring up DATA screens: all three in turn, or one     "
    " ",
    "  alone.  The 3 main DATA screens give access to the 37 WORK screens.    "
    " ",
    "  PRINT REPORT offers a 1-page SUMMARY or a DETAILED report, printed     "
    " ",
    "  at 10 characters per inch in draft quality.                            "
    " ",
    "  RETRIEVE reads a case saved before; it needs the right codeword.       "
    " ",
    "  SAVE stores the case as an .ATT file under a codeword of your own.     "
    " ",
    "  END finishes the program (whatever was not saved is lost), and         "
    " ",
    "  HELP SCREEN shows these pages.                                         "
    " ",
    "                                                                         "
    " ",
    "                                                                         "
    " ",
    "              PRESS any key to return to the previous screen.            "
    " ",
};

constexpr std::string_view kFiles[] = {
    "                    The RETRIEVE and SAVE files options                  "
    " ",
    "                                                                         "
    " ",
    "  RETRIEVE and SAVE show the same file box, with four areas:             "
    " ",
    "                                                                         "
    " ",
    "  1) PATH: the drive and directory where the case files are kept.  Type  "
    " ",
    "     a new path and press [Enter].  The path never holds the file name.  "
    " ",
    "  2) DIRECTORIES: the sub-directories of the path.  [Enter] or a click   "
    " ",
    "     on one adds it to the path; \"..\" strips the last directory off.    "
    "  ",
    "  3) *.ATT FILES: the case files in the path.  [Enter] or a click on a   "
    " ",
    "     file retrieves or saves it.  To save under a new name, move to an   "
    " ",
    "     empty place in this area and type the name there.                   "
    " ",
    "  4) CODEWORD: any word or number.  Mixing upper and lower case, or a    "
    " ",
    "     deliberate misspelling, makes it harder to guess.  A file cannot    "
    " ",
    "     be retrieved without its codeword, so do NOT forget it.             "
    " ",
    "                                                                         "
    " ",
    "  With the file chosen, type the codeword and press [Enter] on it.       "
    " ",
    "  [Esc], [PgDn] or the right button leave the box without a file.        "
    " ",
    "                                                                         "
    " ",
    "                                                                         "
    " ",
    "                                                                         "
    " ",
    "           PRESS any key to return to the previous screen.               "
    " ",
};

constexpr std::string_view kBarGraphs[] = {
    "  The Bar Graphs in each DATA Screen show real time approximate results. "
    " ",
    "                                                                         "
    " ",
    "  CHILDREN'S EXPENSES: the bars compare the expenses with each other on  "
    " ",
    "  a scale of 1 to 100, the largest expense being 100.                    "
    " ",
    "                                                                         "
    " ",
    "  ASSETS/DEBITS: the largest bar is the Combined Total; the others show  "
    " ",
    "  each amount as a percentage of it.                                     "
    " ",
    "                                                                         "
    " ",
    "  If green    reaches further than red   , assets exceed the debits;     "
    " ",
    "  otherwise debits exceed assets; when about equal it is blue   .        "
    " ",
    "  The legends write about equal as a sign  .                             "
    " ",
    "                                                                         "
    " ",
    "  FINANCIALS:                                                            "
    " ",
    "                                                                         "
    " ",
    "  Left of the white break is HIS, right of it HERS.  When the red        "
    " ",
    "  expenses bar     runs past the green income    bar, that party         "
    " ",
    "  spends more than comes in.  Blue means income and expenses are         "
    " ",
    "  about equal: the colour    in the graphs, and the sign   in the "
    "legend. ",
    "  Alimony and child support count as income to the one who receives      "
    " ",
    "  them and as negative income to the one who pays.  Bar lengths are      "
    " ",
    "  proportional to the largest value on the screen.                       "
    " ",
    "             PRESS any key to return to the previous screen.             "
    " ",
};

constexpr std::string_view kChildrensExpenses[] = {
    " CHILDREN EXPENSES data can be inserted as monthly or annual. The "
    "program ",
    " works out the other column itself.  Some hints on estimating each item, "
    " ",
    " counting the children's costs only (your own belong elsewhere):         "
    " ",
    "                                                                         "
    " ",
    "  FOOD: take the children's weekly grocery bill and multiply it by 52    "
    " ",
    "  for the year; add school lunches and meals out.                        "
    " ",
    "                                                                         "
    " ",
    "  HOUSING: NOT the mortgage payment.  Estimate what a home for the       "
    " ",
    "  custodial parent and the children costs, minus what the parent would   "
    " ",
    "  spend living alone; the difference is the children's share.            "
    " ",
    "                                                                         "
    " ",
    "  CLOTHES: a yearly figure including back-to-school clothing, but        "
    " ",
    "  without birthday and holiday presents.                                 "
    " ",
    "                                                                         "
    " ",
    "  SCHOOL EXPENSES: books, supplies, fees, trips, lessons and sports.     "
    " ",
    "                                                                         "
    " ",
    "  TUITION: the fees of a pre-college private or parochial school.        "
    " ",
    "                                                                         "
    " ",
    "  MEDICAL/DENTAL: what insurance does not pay: braces, glasses, visits.  "
    " ",
    "  ALLOWANCE and MISCELLANEOUS: pocket money, child care, all the rest.   "
    " ",
    "                                                                         "
    " ",
    "            PRESS any key to return to the previous screen.              "
    " ",
};

constexpr std::string_view kAssetsAndDebits[] = {
    "  The ASSETS and DEBITS data for the parties involved can be inserted    "
    " ",
    "  under three ownership columns: COMMON, HIS and HERS.                   "
    " ",
    "                                                                         "
    " ",
    "  The first 7 items are assets.  The last 4 are debits, which the        "
    " ",
    "  program makes negative whatever sign you type.                         "
    " ",
    "                                                                         "
    " ",
    "  PENSIONS and ANNUITIES are worth today, roughly:                       "
    " ",
    "     annual dividend x X future years x (years married / years paid in)  "
    " ",
    "  where the ratio of years married to years paid in is at most 1.        "
    " ",
    "  Example: $7,500 a year for 25 years, married 10 of 20 years paid in:   "
    " ",
    "           7,500 x 25 x 10/20 = $93,750.                                 "
    " ",
    "  Example: $5,000 a year for 25 years, married 20 years, paid in 12:     "
    " ",
    "           the ratio is held at 1, so 5,000 x 25 x 1 = $125,000.         "
    " ",
    "                                                                         "
    " ",
    "  NET WORTH at the bottom is the sum of the assets and the (negative)    "
    " ",
    "  debits of each column.                                                 "
    " ",
    "                                                                         "
    " ",
    "                                                                         "
    " ",
    "                                                                         "
    " ",
    "                                                                         "
    " ",
    "              PRESS any key to return to the previous screen.            "
    " ",
};

constexpr std::string_view kFinancials[] = {
    " The FINANCIAL screen sums income and expenses. Enter a monthly or "
    "annual ",
    " amount for HIS or HERS and the other period column adjusts itself       "
    " ",
    " (monthly is annual / 12).  Balance Remaining shows what is left over.   "
    " ",
    "                                                                         "
    " ",
    "  ALIMONY is taxable income to the one who receives it and deductible    "
    " ",
    "  for the one who pays it.                                               "
    " ",
    "  CHILD SUPPORT is not taxable income to the one who receives it.        "
    " ",
    "  Type both ONLY on the side of the one who receives them; the program   "
    " ",
    "  shows them as negative income of the one who pays.                     "
    " ",
    "                                                                         "
    " ",
    "  FEDERAL and STATE/LOCAL INCOME TAXES can be estimated with [F5]; tax   "
    " ",
    "  and FICA (social security) rates change yearly, so check them.         "
    " ",
    "                                                                         "
    " ",
    "  All the remaining items are expenses: type them as plain amounts and   "
    " ",
    "  the program makes them negative.                                       "
    " ",
    "                                                                         "
    " ",
    "                                                                         "
    " ",
    "                                                                         "
    " ",
    "                                                                         "
    " ",
    "                                                                         "
    " ",
    "            PRESS any key to return to the previous screen.              "
    " ",
};

constexpr std::string_view kSaleOfHouse[] = {
    "  This item is not included in any screen data, but it is important to   "
    " ",
    "  know when the family home is sold (1991 rules; they change yearly).    "
    " ",
    "                                                                         "
    " ",
    "  ONE-TIME EXCLUSION: a seller aged 55 or older may exclude up to        "
    " ",
    "  $125,000 of capital gain from tax, once in a lifetime, if the home     "
    " ",
    "  was owned at least 5 years and was the principal residence for at      "
    " ",
    "  least 3 of them.  Sold BEFORE the marriage ends, the couple share      "
    " ",
    "  one exclusion; sold AFTER, each spouse who qualifies has one.          "
    " ",
    "                                                                         "
    " ",
    "  ROLLOVER: the gain is not taxed now if it is put into a new home of    "
    " ",
    "  equal or higher value within 24 months of the sale.                    "
    " ",
    "                                                                         "
    " ",
    "  EXAMPLE: a $400,000 home is divided $200,000 to each spouse.  Each     "
    " ",
    "  may roll that share into a home of $200,000 or more, or, at 55 or      "
    " ",
    "  over, exclude up to $125,000 of the gain on his or her share.          "
    " ",
    "                                                                         "
    " ",
    "  These are the 1991 rules, and tax rules change every year: ask an      "
    " ",
    "  accountant what applies today before acting on them.                   "
    " ",
    "                                                                         "
    " ",
    "                                                                         "
    " ",
    "             PRESS any key to return to the previous screen.             "
    " ",
};

constexpr std::string_view kDeductions[] = {
    " The DEDUCTION WORK screen allows you to specify filing status, number "
    "of ",
    " dependants and the itemized deductions of HIS and HERS.  TAX YEAR picks "
    " ",
    " the law: a year with a year pack is today's law, others the 1991 rules. "
    " ",
    "  [F5] on a Federal or State Income Tax line of the FINANCIAL DATA "
    "screen ",
    "  reaches it; [F5] again shows the tax rates.                            "
    " ",
    "  FILING STATUS: 1 Single, 2 Married filing Jointly, 3 Married filing    "
    " ",
    "  Separately, 4 Head of Household.  DEPENDANTS: the children and other   "
    " ",
    "  dependants each party claims.  The last five items (IRAs, self-        "
    " ",
    "  employment tax and health insurance, Keogh plan, early withdrawal      "
    " ",
    "  penalty) are taken off the income to give the adjusted gross income;   "
    " ",
    "  the others off the adjusted gross when itemizing is the better option. "
    " ",
    "  State and local deductions use only the medical and dental expenses.   "
    " ",
    "  Under a year pack the federal estimate follows that year's law: state, "
    " ",
    "  real estate and other taxes count up to a cap, Miscellaneous Expenses  "
    " ",
    "  not at all; children and other dependants give credits; alimony and    "
    " ",
    "  child support are neither income nor deduction (agreements made after  "
    " ",
    "  2018).  Year packs known: @YEARS@                                      "
    " ",
    "WARNING: tax rates and deductions change every year.  The tables carry "
    "the",
    "  1991 rules, the year packs today's; check both with an accountant.     "
    " ",
    "                                                                         "
    " ",
    "                                                                         "
    " ",
    "            PRESS any key to return to the previous screen.              "
    " ",
};

constexpr std::string_view kTaxRates[] = {
    " The TAX RATE screen allows you to input the tax rates for the "
    "applicable ",
    " tax year (the 1991 rules are supplied; they change yearly).             "
    " ",
    "  [F7] on this screen estimates the income taxes of both parties.        "
    " ",
    "  Rates are graduated: the first X dollars of taxable income are taxed   "
    " ",
    "  at the lowest rate, the next Y dollars at a higher rate and the rest   "
    " ",
    "  at the highest rate.  Federal, state and local scales work alike.      "
    " ",
    "  The 1991 federal rates are supplied; update them for the year you      "
    " ",
    "  need.  The filing statuses chosen on the DEDUCTION screen are shown    "
    " ",
    "  highlighted.  The standard deduction is used instead of the itemized   "
    " ",
    "  deductions whenever it is better.  The dependent deduction is          "
    " ",
    "  multiplied by the number of dependants plus oneself and the spouse.    "
    " ",
    "  TAX YEAR picks the federal law.  In a year with a year pack the "
    "FEDERAL ",
    "  block shows it, read-only: the upper limit of tiers 1-6, the standard  "
    " ",
    "  deduction and, below, each tier's rate; [F7] adds Social "
    "Security-FICA. ",
    "  Year packs known: @YEARS@                                              "
    " ",
    "  Carried under a pack, taxes follow each change; * marks one typed over."
    " ",
    "WARNING: tax rates and deductions change every year.  The tables carry "
    "the",
    "  1991 rules, the year packs today's; check both with an accountant.     "
    " ",
    "  Under a pack: the earned income, child care and child credits, self-   "
    " ",
    "  employment tax, QBI below its threshold.  Not: AMT, NYC tax, education "
    " ",
    "  or energy credits.  Kinds of income, children: the case details (N).   "
    " ",
    "             PRESS any key to return to the previous screen.             "
    " ",
};

// Indexed by help menu item; 0-2 unused.
const HelpPageText kPages[] = {
    {},
    {},
    {},
    {3, 2, kIntroduction},
    {2, 2, kGeneralHelp},
    {2, 2, kMainMenu},
    {2, 2, kFiles},
    {2, 2, kBarGraphs},
    {2, 4, kChildrensExpenses},
    {2, 3, kAssetsAndDebits},
    {2, 4, kFinancials},
    {2, 3, kSaleOfHouse},
    {2, 4, kDeductions},
    {2, 3, kTaxRates},
};

}  // namespace

const HelpPageText& HelpPageFor(int item) {
  assert(item >= kFirstPageItem && item <= kLastPageItem);
  return kPages[item];
}

}  // namespace halvero
