#include "files/file_box.h"

namespace halvero {

// Not built yet: returns to the caller at once.
void FileBox(Shared&) {}

}  // namespace halvero
