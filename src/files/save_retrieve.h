// Saves (kScreen is kScreenSaveBox) or retrieves (kScreenRetrieveBox) the case
// named in the file box. True when a file was written or read whole; false when
// nothing was written or changed (no name, refused, failed, or the user said
// no).
#ifndef HALVERO_FILES_SAVE_RETRIEVE_H_
#define HALVERO_FILES_SAVE_RETRIEVE_H_

#include "model/shared.h"

namespace halvero {

bool SaveOrRetrieve(Shared& s);

}  // namespace halvero

#endif  // HALVERO_FILES_SAVE_RETRIEVE_H_
