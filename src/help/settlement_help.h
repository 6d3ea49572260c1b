// The SETTLEMENT screen's own help page, drawn like the help pages: what the
// payment means, that the target share is there to be negotiated, and that
// the values are before tax. It is not one of the help menu's pages.
#ifndef HALVERO_HELP_SETTLEMENT_HELP_H_
#define HALVERO_HELP_SETTLEMENT_HELP_H_

#include "model/shared.h"

namespace halvero {

// Shows the page until a key or the right button; the caller redraws.
void SettlementHelp(Shared& s);

}  // namespace halvero

#endif  // HALVERO_HELP_SETTLEMENT_HELP_H_
