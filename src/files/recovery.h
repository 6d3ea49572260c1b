// Unsaved work is never lost silently: when END, F9 or a signal (a dropped
// connection, a kill) ends the program, a case that differs from the one
// last saved or retrieved is written as a case file to the recovery
// directory, under the codeword last used, and the next start names it on
// the main menu so that RETRIEVE can read it back.
#ifndef HALVERO_FILES_RECOVERY_H_
#define HALVERO_FILES_RECOVERY_H_

#include <cstdint>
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
// empty case before either). The tax tables' defaults, loaded on the way to
// the tax-table WORK screen, are not a change by themselves.
bool HasUnsavedWork(const Shared& s);

// $XDG_STATE_HOME/halvero, or ~/.local/state/halvero when that is unset or
// not an absolute path; "" when neither can be found.
std::string RecoveryDirectory();

// The recovery file's name for the time `when` (local time): MMDDHHMM.ATT,
// eight characters that the file box shows whole and sorts by time, with
// "A" to "Z" after them for the second to the 27th file of one minute; ""
// beyond that.
std::string RecoveryFileName(std::time_t when, int clash = 0);

// Writes the case, when it has unsaved work, to a new recovery file in
// RecoveryDirectory() (made if missing, private to the user); the file's
// full path, or nullopt when nothing was written: no unsaved work, or no
// place to write it, and then `problem` (when given) says why.
std::optional<std::string> WriteRecoveryFile(const Shared& s, std::time_t when,
                                             std::string* problem = nullptr);

// The one line for standard error, once the terminal is given back, about
// the recovery file written (`path`) or the work that could not be kept
// (`problem`); "" when neither.
std::string RecoveryReport(const std::string& path, const std::string& problem);

// At start-up: the newest recovery file written since the last run began
// (any, before a first run), or "" for none; and notes that this run began.
// The last run is the modification time of a marker file in the recovery
// directory, so nothing is written where there is no recovery file yet.
std::string NewRecoveryFileSinceLastRun();

// The main menu's status line naming a recovery file.
std::string RecoveryNotice(const std::string& path);

}  // namespace halvero

#endif  // HALVERO_FILES_RECOVERY_H_
