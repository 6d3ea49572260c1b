// Saves or retrieves the case named in the file box.
#ifndef HALVERO_FILES_SAVE_RETRIEVE_H_
#define HALVERO_FILES_SAVE_RETRIEVE_H_

#include "model/shared.h"

namespace halvero {

void SaveOrRetrieve(Shared& s);

}  // namespace halvero

#endif  // HALVERO_FILES_SAVE_RETRIEVE_H_
