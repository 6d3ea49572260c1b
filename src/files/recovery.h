// Unsaved work kept when a signal ends the program (a dropped connection,
// a kill): the case written as a case file to the recovery directory, where
// RETRIEVE lists it, under the codeword last used.
#ifndef HALVERO_FILES_RECOVERY_H_
#define HALVERO_FILES_RECOVERY_H_

#include <ctime>
#include <optional>
#include <string>

#include "model/case_file.h"
#include "model/shared.h"

namespace halvero {

// The bytes that tell whether a case changed: its file image under no
// codeword, with the WORK line counts as a save would compute them.
std::string CaseImage(const CaseFile& c);

// Notes the case in memory as saved or retrieved under `codeword`.
void NoteStored(Shared& s, const std::string& codeword);

// Whether the case differs from the one last saved or retrieved (from an
// empty case before either).
bool HasUnsavedWork(const Shared& s);

// $XDG_STATE_HOME/halvero, or ~/.local/state/halvero when that is unset or
// not an absolute path; "" when neither can be found.
std::string RecoveryDirectory();

// The recovery file's name for the time `when` (local time):
// YYYYMMDD-HHMMSS.ATT.
std::string RecoveryFileName(std::time_t when);

// Writes the case, when it has unsaved work, to a new recovery file in
// RecoveryDirectory() (made if missing, private to the user); the file's
// full path, or nullopt when nothing was written (no unsaved work, or no
// place to write it).
std::optional<std::string> WriteRecoveryFile(const Shared& s, std::time_t when);

}  // namespace halvero

#endif  // HALVERO_FILES_RECOVERY_H_
