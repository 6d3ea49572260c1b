// The FINANCIAL DATA screen: twenty income and expense rows and Balance
// Remaining for HIS and HERS, Annual and Monthly, under the one-line graph
// "EXPENSES(  ) .vs. INCOME(  )".
#ifndef HALVERO_DATASCREENS_FINANCIALS_SCREEN_H_
#define HALVERO_DATASCREENS_FINANCIALS_SCREEN_H_

#include "datascreens/bar_graph.h"
#include "model/shared.h"

namespace halvero {

// Run by the engine (and by the tutorial, to draw it as a backdrop) with the
// cursor column and row in ScreenState (kDataColumn, kCursorRow) and the
// operation in ScreenStatus:
// - while a retrieved case is recomputed (case_file.Retrieving()): expense
//   signs and Balance Remaining are brought up to date, nothing is stored or
//   drawn;
// - kStatusDraw: the whole screen is drawn, EntryText emptied and
//   MenuChoice set to 1;
// - anything else: EntryText is stored into the cell under the cursor (the
//   other Period follows; Alimony and Child Support are mirrored negated
//   onto the other party), then Balance Remaining and the graph are redrawn.
// ScreenStatus is left holding the cursor column in every mode.
void FinancialsScreen(Shared& s);

// The graph: for HIS (index kHis) and HERS (kHers) income against expenses
// on the Annual amounts; the largest of the four sums fills 25 cells.
struct FinancialsBars {
  float scale = 1;
  BarPair pair[3];  // index 0 unused
};
FinancialsBars FinancialsBarLengths(const CaseFile& c);

}  // namespace halvero

#endif  // HALVERO_DATASCREENS_FINANCIALS_SCREEN_H_
