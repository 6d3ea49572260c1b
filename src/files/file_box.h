// The file box of RETRIEVE and SAVE: path, sub-directories, *.ATT files, codeword.
#ifndef HALVERO_FILES_FILE_BOX_H_
#define HALVERO_FILES_FILE_BOX_H_

#include "model/shared.h"

namespace halvero {

void FileBox(Shared& s);

}  // namespace halvero

#endif  // HALVERO_FILES_FILE_BOX_H_
