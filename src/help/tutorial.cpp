#include "help/tutorial.h"

namespace halvero {

// Not built yet: returns to the caller at once.
void Tutorial(Shared&) {}

}  // namespace halvero
