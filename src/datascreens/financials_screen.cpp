#include "datascreens/financials_screen.h"

namespace halvero {

// Not built yet: returns to the caller at once.
void FinancialsScreen(Shared&) {}

}  // namespace halvero
