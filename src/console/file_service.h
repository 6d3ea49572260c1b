// The only place that touches the file system: listing a directory for the
// file box, reading a whole case file, and writing one without ever losing
// the file it replaces. No shell is started and nothing is written while a
// directory is listed.
#ifndef HALVERO_CONSOLE_FILE_SERVICE_H_
#define HALVERO_CONSOLE_FILE_SERVICE_H_

#include <sys/types.h>

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace halvero {

// One line of a directory listing in the DOS layout the file box reads:
// name in columns 1-8 (blank-padded), extension in columns 10-12 and, for a
// sub-directory, "<DIR>" in columns 14-18; or the header line
// "Directory of <path>".
struct ListingLine {
  std::string text;
  // The entry's name on disk ("" for the header). A name longer than eight
  // characters is shown as its first seven and a "~".
  std::string real_name;
};

// Lists `path` ("" is the current directory). The header carries the
// directory's canonical name; then ".." (left out at the root "/"), the
// sub-directories and the files whose extension is ATT in any letter case,
// each group sorted by name. Hidden (dot) entries are left out. At most
// `max_dirs` directory lines (".." included) and `max_files` file lines.
// A directory that does not exist or cannot be read gives no lines at all.
std::vector<ListingLine> ListDirectory(const std::string& path, int max_dirs,
                                       int max_files);

// The eight-character form of a name in a listing line (not padded).
std::string ShortName(std::string_view name);

enum class FileError {
  kNone,
  kNotFound,      // no such file
  kNoDirectory,   // the directory does not exist or is not a directory
  kAccessDenied,  // no permission, or a read-only file system
  kDiskFull,
  kTooLarge,  // larger than the caller accepts
  kOther,
};

// True when `name` is an existing regular file (or a link to one).
bool IsRegularFile(const std::string& name);

// When `name` (a file or directory, links followed) was last modified, in
// nanoseconds since the epoch; nullopt when it does not exist.
std::optional<std::int64_t> ModifiedTime(const std::string& name);

// The name of the file in `dir` ("" is the current directory) equal to
// `file_name`, or else equal to it ignoring letter case; "" when none is.
std::string FindFileIgnoringCase(const std::string& dir,
                                 const std::string& file_name);

// Reads the whole of `name` into `bytes`, refusing files over `max_bytes`.
FileError ReadWholeFile(const std::string& name, std::size_t max_bytes,
                        std::string* bytes);

// Writes `bytes` as the file `name`: into a new file of the same directory,
// flushed to the disk, then renamed over `name`. On any failure `name` keeps
// its former content and no temporary file is left behind. A file replaced
// is kept first as its BackupName; a symbolic link is written through (the
// link stays, its target gets the bytes). Temporary files of ours older
// than a minute in that directory, left by a save that was killed, are
// removed.
FileError WriteFileSafely(const std::string& name, std::string_view bytes);

// The same for files that are not cases (exports, reports): no NAME.BAK,
// which belongs to the case of that name.
FileError WriteFileWithoutBackup(const std::string& name,
                                 std::string_view bytes);

// All of `bytes` to `fd`, writing again after a partial or interrupted
// write; false with errno set on a failure.
bool WriteAll(int fd, std::string_view bytes);

// The mode a new file `name` gets: that of the file it replaces, else the
// usual read-write mode narrowed by the umask.
mode_t NewFileMode(const std::string& name);

// NAME.ATT's backup beside it: NAME.BAK.
std::string BackupName(const std::string& name);

// Makes `path` and its missing parents, new ones readable by the user only;
// true when it is a directory afterwards.
bool MakePrivateDirectories(const std::string& path);

// `name` as an absolute path, without "." and ".." parts.
std::string AbsolutePath(const std::string& name);

}  // namespace halvero

#endif  // HALVERO_CONSOLE_FILE_SERVICE_H_
