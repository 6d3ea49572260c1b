#include "hub/hub.h"

namespace halvero {

// Not built yet: returns to the caller at once.
void RunProgram(Shared&) {}

}  // namespace halvero
