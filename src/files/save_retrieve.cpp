#include "files/save_retrieve.h"

namespace halvero {

// Not built yet: returns to the caller at once.
bool SaveOrRetrieve(Shared&) { return false; }

}  // namespace halvero
