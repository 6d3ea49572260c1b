#include "files/save_retrieve.h"

namespace halvero {

// Not built yet: returns to the caller at once.
void SaveOrRetrieve(Shared&) {}

}  // namespace halvero
