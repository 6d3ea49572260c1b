#include "datascreens/assets_screen.h"

namespace halvero {

// Not built yet: returns to the caller at once.
void AssetsScreen(Shared&) {}

}  // namespace halvero
