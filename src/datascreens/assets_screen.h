// The NET ASSETS/DEBITS DATA screen: seven assets, four debits and Net
// Worth, each Common, His and Hers, under the graph "ASSETS .vs. DEBITS".
#ifndef HALVERO_DATASCREENS_ASSETS_SCREEN_H_
#define HALVERO_DATASCREENS_ASSETS_SCREEN_H_

#include "datascreens/bar_graph.h"
#include "model/shared.h"

namespace halvero {

// Run by the engine with the cursor column and row in ScreenState
// (kDataColumn, kCursorRow) and the operation in ScreenStatus:
// - while a retrieved case is recomputed (case_file.Retrieving()): debit
//   signs and Net Worth are brought up to date, nothing is stored or drawn;
// - kStatusDraw: the whole screen is drawn, EntryText emptied and
//   MenuChoice set to 1;
// - anything else: EntryText is stored into the one cell under the cursor,
//   then Net Worth and the graph are redrawn.
// ScreenStatus is left holding the cursor column in every mode.
void AssetsScreen(Shared& s);

// The four double bars of the graph, Combined Total, Common, His and Hers
// (index 0-3), each assets against debits on one scale where the larger
// Combined figure fills 50 cells.
struct AssetsBars {
  float scale = 1;
  BarPair pair[4];
};
AssetsBars AssetsBarLengths(const CaseFile& c);

}  // namespace halvero

#endif  // HALVERO_DATASCREENS_ASSETS_SCREEN_H_
