#include "engine/screen_engine.h"

namespace halvero {

// Not built yet: returns to the caller at once.
void ScreenEngine(Shared&) {}

}  // namespace halvero
