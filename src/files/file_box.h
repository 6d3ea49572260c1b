// The file box of RETRIEVE and SAVE: path, sub-directories, *.ATT files and
// codeword, run by the engine like a DATA screen. ScreenStatus on entry says
// why it is called: kStatusDraw draw the whole box and list the path;
// kStatusFileChosen a file chosen with Enter; below kStatusDraw the text
// typed so far (EntryText) on the cell in ScreenState slots kCursorRow and
// kDataColumn. It returns with that column in ScreenStatus, so a box left
// without a choice counts as not confirmed.
//
// The directory is listed through console/file_service into lines of the DOS
// listing layout, read here as the box has always read them; no shell is
// started and no file is written. Names longer than eight characters are
// shown cut (first seven and "~"); DirListing::full_name keeps the real name
// (with its extension, for files) so that the shortened name still opens the
// right file or directory. Its cells and slots (FileSlotAt, DirSlotAt) are
// in model/screen_geometry.h.
#ifndef HALVERO_FILES_FILE_BOX_H_
#define HALVERO_FILES_FILE_BOX_H_

#include "model/screen_geometry.h"
#include "model/shared.h"

namespace halvero {

void FileBox(Shared& s);

}  // namespace halvero

#endif  // HALVERO_FILES_FILE_BOX_H_
