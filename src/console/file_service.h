// The only place that touches the file system: listing a directory for the
// file box, looking at and reading whole files, the parts of a path name, and
// the one replacing writer, which never loses the file it replaces (cases,
// exports, report files). No shell is started and nothing is written while a
// directory is listed.
#ifndef HALVERO_CONSOLE_FILE_SERVICE_H_
#define HALVERO_CONSOLE_FILE_SERVICE_H_

#include <sys/types.h>

#include <cstddef>
#include <cstdint>
#include <functional>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "console/io_status.h"
#include "console/scoped_fd.h"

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
  kIsDirectory,   // a directory where a file was asked for
  kNoDirectory,   // the directory does not exist or is not a directory
  kAccessDenied,  // no permission, or a read-only file system
  kDiskFull,
  kTooLarge,    // larger than the caller accepts
  kNotRegular,  // a device, FIFO or socket where a file was asked for
  kExists,      // something is at a name that was to be new
  kOther,
};

// A failure's message says it in the words the user reads after the file's
// name ("no such file", "cannot be written: the disk is full"); they are
// made in one place, by the service.
using FileStatus = IoStatus<FileError>;

// kNotFound when nothing is at `name`, kIsDirectory for a directory,
// kNotRegular for a device, FIFO or socket; else (a file, or something that
// cannot be told) fine, and reading says more.
FileStatus ProbeInputFile(const std::string& name);

// True when something (a file, a directory) is at `name`.
bool PathExists(const std::string& name);

// The extension of a case file's name; a listing takes it in any letter
// case.
constexpr char kCaseExtension[] = ".ATT";

// The parts of a path name: "SMITH" and ".ATT" for "dir/SMITH.ATT".
std::string PathStem(const std::string& name);
std::string PathExtension(const std::string& name);
// The directory part: "dir" for "dir/SMITH.ATT", "" for "SMITH.ATT".
std::string ParentDirectory(const std::string& name);
// The file `name` in directory `dir`, joined as written: "" is the current
// directory, "." stays, and one separator stands between them.
std::string JoinPaths(const std::string& dir, const std::string& name);

// True when `name` is an existing regular file (or a link to one).
bool IsRegularFile(const std::string& name);

// When `name` (a file or directory, links followed) was last modified, in
// nanoseconds since the epoch; nullopt when it does not exist.
std::optional<std::int64_t> ModifiedTime(const std::string& name);

// The name of the file in `dir` ("" is the current directory) equal to
// `file_name`, or else equal to it ignoring letter case; "" when none is.
std::string FindFileIgnoringCase(const std::string& dir,
                                 const std::string& file_name);

// Reads the whole of `name` into `bytes`, refusing files over `max_bytes`
// (reading stops there) and anything but a regular file or a link to one
// (kNotFound for a directory, kNotRegular for a device, FIFO or socket),
// which is never waited for: a FIFO without a writer is refused at once.
FileStatus ReadWholeFile(const std::string& name, std::size_t max_bytes,
                         std::string* bytes);

// Writes `bytes` as the file `name`: into a new file of the same directory,
// flushed to the disk, then renamed over `name`. On any failure `name` keeps
// its former content and no temporary file is left behind. A file replaced
// is kept first as its BackupName; a symbolic link is written through (the
// link stays, its target gets the bytes). Temporary files of ours older
// than a minute in that directory, left by a save that was killed, are
// removed.
FileStatus WriteFileSafely(const std::string& name, std::string_view bytes);

// The same for files that are not cases (exports, reports): no NAME.BAK,
// which belongs to the case of that name.
FileStatus WriteFileWithoutBackup(const std::string& name,
                                  std::string_view bytes);

// Several files that belong together (a case and its additions) written as
// one: each existing file with a `backup` name is first kept under it, as
// WriteFileSafely keeps NAME.BAK; then the new files are staged and renamed
// into place together (StagedFile::CommitTogether), so that none of them is
// new while another is still old. On a failure every name keeps what it had.
struct FileToWrite {
  std::string name;
  std::string_view bytes;
  std::string backup;  // "" for none
};
FileStatus WriteFilesTogether(std::span<const FileToWrite> files);

// Moves the regular file `from` to `to` (replacing it), as the replacing
// writer would put a file in place; kNotFound when there is nothing at
// `from`.
FileStatus MoveFileOver(const std::string& from, const std::string& to);

// Writes `bytes` as a new file `name` (0600), whole or not at all, only when
// nothing is there: kExists when a file, directory or link (even a dangling
// one) has the name, or another process takes it first. Never writes
// through a link.
FileStatus CreateNewFile(const std::string& name, std::string_view bytes);

// For tests: runs just before each rename that puts a file in place (a
// case's backup, the case, a staged file), given the name it replaces, so
// that a test can hold a save there; nullptr removes it.
void SetRenameHookForTesting(
    std::function<void(const std::string& final_name)> hook);

// Where a command's output (-o FILE) goes, as cp would put it there: a
// device node or a FIFO is written into as it is (never replaced, so
// /dev/null stays a device; a FIFO that no one reads is refused at once);
// a regular file, a link to one or a new name goes through the replacing
// writer above (WriteFileSafely when `keep_backup`); a directory or a
// socket is refused.
FileStatus WriteOutputFile(const std::string& name, std::string_view bytes,
                           bool keep_backup);

// A file as the system knows it, whatever name reaches it.
struct FileIdentity {
  dev_t device = 0;
  ino_t inode = 0;
  bool operator==(const FileIdentity&) const = default;
};
// The file at `name` (links followed); nullopt when there is none.
std::optional<FileIdentity> IdentityOf(const std::string& name);
// The file behind an open descriptor, when it is a regular file.
std::optional<FileIdentity> RegularFileBehind(int fd);
// A name that opens the file behind descriptor `fd` again, for reading
// ("" for a negative one).
std::string PathOfDescriptor(int fd);

// An exclusive lock on the file `name` holds, kept while the object lives:
// a command that reads a case, changes it and writes it back takes it
// first, so that two such commands at once each keep the other's change.
// It is taken on the file the name holds once it is granted, since the
// command before may have put a new file under the name. A name that holds
// no regular file locks nothing; reading it then says why.
class FileLock {
 public:
  explicit FileLock(const std::string& name);
  bool held() const { return fd_.valid(); }

 private:
  ScopedFd fd_;
};

// The replacing writer in two steps, for a report whose files must all be
// written before any takes its final name: Write puts the bytes into a new
// hidden file beside `name`, flushed to the disk; Commit renames it over
// `name` (a symbolic link written through, as above). A staged file not
// committed is removed by Discard or when the object goes. A failure leaves
// errno saying why.
class StagedFile {
 public:
  StagedFile() = default;
  ~StagedFile() { Discard(); }
  StagedFile(const StagedFile&) = delete;
  StagedFile& operator=(const StagedFile&) = delete;

  // Replaces what this object staged before.
  FileStatus Write(const std::string& name, std::string_view bytes);
  FileStatus Commit();
  void Discard();

  // Commits `files` as one: when one cannot take its name, those already
  // committed are taken back (each new file staged again, the file it
  // replaced back under its name), so every name keeps what it had and the
  // commit can be tried again; the message says when one could not be put
  // back. `failed` gets the index of the one that failed. A disk that fails
  // to sync a directory once every name holds its new file fails the commit
  // too (the names keep the new files).
  static FileStatus CommitTogether(std::span<StagedFile* const> files,
                                   std::size_t* failed);

 private:
  std::string target_;
  std::string temporary_;
};

// All of `bytes` to `fd`, writing again after a partial or interrupted
// write; false with errno set on a failure.
bool WriteAll(int fd, std::string_view bytes);

// One write(2) of `bytes` to a pipe, FIFO or device whose reader may go
// away: SIGPIPE is held back for the write and a signal it raised taken off
// again, so a lost reader is EPIPE (errno), never the end of the program.
// The program's one SIGPIPE rule; its disposition is never changed.
ssize_t WriteHoldingSigpipe(int fd, std::string_view bytes);

// The mode a new file `name` gets: read and write for the user only (0600)
// whatever the umask; for a file it replaces, the stricter of that file's
// mode and 0600.
mode_t NewFileMode(const std::string& name);

// NAME.ATT's backup beside it: NAME.BAK.
std::string BackupName(const std::string& name);

// Makes `path` and its missing parents, new ones readable by the user only;
// true when it is a directory afterwards.
bool MakePrivateDirectories(const std::string& path);

// `path` named from the current directory when it lies there or below it
// ("SMITH-summary.txt"), else as it is; for short status lines.
std::string ShownFromCurrentDirectory(const std::string& path);

// `name` as an absolute path, without "." and ".." parts.
std::string AbsolutePath(const std::string& name);

// Where `name` leads: its absolute path with every link followed, the last
// one too even when it leads to nothing (so that a dangling link shows the
// name it would create); "." and ".." resolved.
std::string LinkTargetPath(const std::string& name);

}  // namespace halvero

#endif  // HALVERO_CONSOLE_FILE_SERVICE_H_
