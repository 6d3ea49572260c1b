// The SETTLEMENT screen, WHO PAYS WHOM in the main menu: the case in memory
// and up to two proposals read from case files side by side, at a target
// share typed into the screen's one cell. F5 reads a proposal through the
// RETRIEVE file box, F6 drops the last one, F7 prints the page, F1 shows the
// screen's own help page; Esc, PgDn or the right button go back. The case in
// memory is never changed, and the proposals and the share last only while
// the screen is shown.
//
// It runs the file box through the data-screen engine, so it sits above
// engine/, in the hub that starts it.
//
// The pattern for every screen the original program did not have (CASE
// DETAILS and SUPPORT follow it): what the screen shows and what the user
// has typed into it live in a type of its own (SettlementRun here), made
// when the screen opens and gone when it closes. It takes none of the
// numbered slots of Shared (the screen state, the entry text, the menu
// choice) in which the original screens keep theirs; it only reads the
// status line by which the shared services (the file box, the printer)
// answer, and clears the menu choice the F3 file box leaves. It reads the
// case from Shared and changes it only where the user asks it to, through
// the case's own rules.
#ifndef HALVERO_HUB_SETTLEMENT_SCREEN_H_
#define HALVERO_HUB_SETTLEMENT_SCREEN_H_

#include "hub/hot_keys.h"

namespace halvero {

// Proposals read beside the case in memory.
inline constexpr int kMaxProposals = 2;

void SettlementScreen(HubContext& hub);

}  // namespace halvero

#endif  // HALVERO_HUB_SETTLEMENT_SCREEN_H_
