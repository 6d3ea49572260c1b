#include "console/file_service.h"

#include <fcntl.h>
#include <pthread.h>
#include <signal.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cctype>
#include <cerrno>
#include <chrono>
#include <cstdio>
#include <filesystem>
#include <functional>
#include <memory>
#include <system_error>

#include "console/scoped_fd.h"
#include "console/terminal_signals.h"

namespace halvero {
namespace fs = std::filesystem;
namespace {

constexpr int kNameColumns = 8;

std::string Upper(std::string s) {
  for (char& ch : s)
    ch = static_cast<char>(std::toupper(static_cast<unsigned char>(ch)));
  return s;
}

bool LessIgnoringCase(const std::string& a, const std::string& b) {
  const std::string ua = Upper(a), ub = Upper(b);
  return ua != ub ? ua < ub : a < b;
}

bool HasAttExtension(const std::string& name) {
  const std::size_t size = sizeof kCaseExtension - 1;
  return name.size() > size &&
         Upper(name.substr(name.size() - size)) == kCaseExtension;
}

// name (8 columns), blank, extension (3), blank, then "<DIR>" or nothing.
std::string EntryLine(const std::string& name, const std::string& ext,
                      bool is_dir) {
  std::string line = ShortName(name);
  line.resize(kNameColumns, ' ');
  line += ' ';
  line += ext;
  line.resize(12, ' ');
  if (is_dir) line += " <DIR>";
  return line;
}

FileError FromErrno(int err) {
  switch (err) {
    case ENOENT:
    case ENOTDIR:
      return FileError::kNoDirectory;
    case EACCES:
    case EPERM:
    case EROFS:
      return FileError::kAccessDenied;
    case ENOSPC:
#ifdef EDQUOT
    case EDQUOT:
#endif
      return FileError::kDiskFull;
    default:
      return FileError::kOther;
  }
}

// The one wording of a file failure.
std::string Words(FileError e, bool writing) {
  switch (e) {
    case FileError::kNone:
      return "";
    case FileError::kNotFound:
      return "no such file";
    case FileError::kIsDirectory:
      return "is a directory, not a file";
    case FileError::kTooLarge:
      return "too large";
    case FileError::kNotRegular:
      return writing ? "cannot be written: not a file, device or FIFO"
                     : "not a regular file";
    default:
      break;
  }
  const std::string cannot = writing ? "cannot be written" : "cannot be read";
  switch (e) {
    case FileError::kNoDirectory:
      return writing ? cannot + ": its directory does not exist"
                     : "no such file";
    case FileError::kAccessDenied:
      return cannot + ": permission denied";
    case FileError::kDiskFull:
      return cannot + ": the disk is full";
    default:
      return cannot;
  }
}

FileStatus ReadStatus(FileError e) { return {e, Words(e, false)}; }
FileStatus WriteStatus(FileError e) { return {e, Words(e, true)}; }

}  // namespace

bool WriteAll(int fd, std::string_view bytes) {
  while (!bytes.empty()) {
    const ssize_t n = ::write(fd, bytes.data(), bytes.size());
    if (n < 0) {
      if (errno == EINTR) continue;
      return false;
    }
    bytes.remove_prefix(static_cast<std::size_t>(n));
  }
  return true;
}

// Divorce finances are private: readable and writable by the user alone,
// whatever the umask; a file replaced keeps a stricter mode of its own.
mode_t NewFileMode(const std::string& name) {
  constexpr mode_t kPrivate = S_IRUSR | S_IWUSR;
  struct stat st;
  if (::stat(name.c_str(), &st) == 0 && S_ISREG(st.st_mode)) {
    return st.st_mode & kPrivate;
  }
  return kPrivate;
}

std::string ShortName(std::string_view name) {
  if (name.size() <= kNameColumns) return std::string(name);
  return std::string(name.substr(0, kNameColumns - 1)) + "~";
}

std::vector<ListingLine> ListDirectory(const std::string& path, int max_dirs,
                                       int max_files) {
  std::error_code ec;
  const fs::path dir =
      fs::canonical(path.empty() ? fs::path(".") : fs::path(path), ec);
  if (ec || !fs::is_directory(dir, ec)) return {};
  fs::directory_iterator it(dir, ec);
  if (ec) return {};

  std::vector<std::string> dirs, files;
  for (; it != fs::directory_iterator(); it.increment(ec)) {
    if (ec) break;
    const std::string name = it->path().filename().string();
    if (name.empty() || name[0] == '.') continue;
    std::error_code type_ec;
    if (it->is_directory(type_ec)) {
      dirs.push_back(name);
    } else if (it->is_regular_file(type_ec) && HasAttExtension(name)) {
      files.push_back(name);
    }
  }
  std::sort(dirs.begin(), dirs.end(), LessIgnoringCase);
  std::sort(files.begin(), files.end(), LessIgnoringCase);

  std::vector<ListingLine> lines;
  lines.push_back({"Directory of " + dir.string(), ""});
  int dir_lines = 0;
  if (dir != dir.root_path() && dir_lines < max_dirs) {
    lines.push_back({EntryLine("..", "", true), ".."});
    ++dir_lines;
  }
  for (const std::string& name : dirs) {
    if (dir_lines++ >= max_dirs) break;
    lines.push_back({EntryLine(name, "", true), name});
  }
  int file_lines = 0;
  for (const std::string& name : files) {
    if (file_lines++ >= max_files) break;
    lines.push_back(
        {EntryLine(name.substr(0, name.size() - 4), "ATT", false), name});
  }
  return lines;
}

bool IsRegularFile(const std::string& name) {
  std::error_code ec;
  return !name.empty() && fs::is_regular_file(name, ec);
}

std::optional<std::int64_t> ModifiedTime(const std::string& name) {
  struct stat st {};
  if (name.empty() || ::stat(name.c_str(), &st) != 0) return std::nullopt;
  return static_cast<std::int64_t>(st.st_mtim.tv_sec) * 1000000000 +
         st.st_mtim.tv_nsec;
}

std::string FindFileIgnoringCase(const std::string& dir,
                                 const std::string& file_name) {
  const fs::path base = dir.empty() ? fs::path(".") : fs::path(dir);
  if (IsRegularFile((base / file_name).string())) return file_name;
  std::error_code ec;
  fs::directory_iterator it(base, ec);
  if (ec) return "";
  std::vector<std::string> matches;
  const std::string wanted = Upper(file_name);
  for (; it != fs::directory_iterator(); it.increment(ec)) {
    if (ec) break;
    const std::string name = it->path().filename().string();
    std::error_code type_ec;
    if (Upper(name) == wanted && it->is_regular_file(type_ec)) {
      matches.push_back(name);
    }
  }
  if (matches.empty()) return "";
  return *std::min_element(matches.begin(), matches.end());
}

FileStatus ProbeInputFile(const std::string& name) {
  std::error_code ec;
  const fs::file_type type = fs::status(name, ec).type();
  if (type == fs::file_type::not_found) return ReadStatus(FileError::kNotFound);
  if (type == fs::file_type::directory) {
    return ReadStatus(FileError::kIsDirectory);
  }
  if (type == fs::file_type::character || type == fs::file_type::block ||
      type == fs::file_type::fifo || type == fs::file_type::socket) {
    return ReadStatus(FileError::kNotRegular);
  }
  return {};
}

bool PathExists(const std::string& name) {
  std::error_code ec;
  return fs::exists(name, ec);
}

std::string PathStem(const std::string& name) {
  return fs::path(name).stem().string();
}

std::string PathExtension(const std::string& name) {
  return fs::path(name).extension().string();
}

std::string ParentDirectory(const std::string& name) {
  return fs::path(name).parent_path().string();
}

std::string JoinPaths(const std::string& dir, const std::string& name) {
  if (dir.empty()) return name;
  if (dir.back() == '/') return dir + name;
  return dir + '/' + name;
}

FileStatus ReadWholeFile(const std::string& name, std::size_t max_bytes,
                         std::string* bytes) {
  // Never waits in open: a FIFO without a writer, a terminal or a device
  // is looked at first and refused.
  const ScopedFd fd(
      ::open(name.c_str(), O_RDONLY | O_NONBLOCK | O_NOCTTY | O_CLOEXEC));
  if (!fd.valid()) {
    return ReadStatus(errno == ENOENT ? FileError::kNotFound
                                      : FromErrno(errno));
  }
  struct stat st;
  if (::fstat(fd.get(), &st) != 0 || S_ISDIR(st.st_mode)) {
    return ReadStatus(FileError::kNotFound);
  }
  if (!S_ISREG(st.st_mode)) return ReadStatus(FileError::kNotRegular);
  std::string data;
  char buffer[16384];
  for (;;) {
    // One byte beyond the limit tells a file that is too large.
    const std::size_t want =
        std::min(sizeof buffer, max_bytes + 1 - data.size());
    const ssize_t n = ::read(fd.get(), buffer, want);
    if (n < 0) {
      if (errno == EINTR) continue;
      return ReadStatus(FromErrno(errno));
    }
    if (n == 0) break;
    data.append(buffer, static_cast<std::size_t>(n));
    if (data.size() > max_bytes) return ReadStatus(FileError::kTooLarge);
  }
  *bytes = std::move(data);
  return {};
}

namespace {

constexpr char kTempPrefix[] = ".halvero-save-";
// A temporary file of ours older than this was left by a save that was
// killed; a save still running is never that slow.
constexpr auto kStaleAge = std::chrono::minutes(1);

// The file a name stands for: symbolic links followed to their end (a
// dangling link to the file it names), so that a save replaces the target
// and the link stays a link.
fs::path FinalTarget(const fs::path& name) {
  fs::path target = name;
  std::error_code ec;
  for (int hops = 0; hops < 40 && fs::is_symlink(target, ec); ++hops) {
    const fs::path link = fs::read_symlink(target, ec);
    if (ec) break;
    target = link.is_absolute() ? link : target.parent_path() / link;
  }
  return target;
}

void RemoveStaleTemporaries(const fs::path& dir) {
  std::error_code ec;
  const auto now = fs::file_time_type::clock::now();
  for (fs::directory_iterator it(dir, ec), end; !ec && it != end;
       it.increment(ec)) {
    const std::string file = it->path().filename().string();
    if (file.rfind(kTempPrefix, 0) != 0) continue;
    std::error_code entry_ec;
    if (!it->is_regular_file(entry_ec) || it->is_symlink(entry_ec)) continue;
    const auto written = it->last_write_time(entry_ec);
    if (!entry_ec && now - written > kStaleAge)
      fs::remove(it->path(), entry_ec);
  }
}

// Writes a new hidden file of `dir`, flushed to the disk; `fill` puts the
// content into it. Its name goes to `temp`; on a failure nothing is left
// and errno says why.
template <typename Fill>
FileError WriteTemporary(const fs::path& dir, mode_t mode, Fill fill,
                         std::string* temp) {
  std::string name = (dir / (std::string(kTempPrefix) + "XXXXXX")).string();
  ScopedFd fd(::mkostemp(name.data(), O_CLOEXEC));
  if (!fd.valid()) return FromErrno(errno);
  if (::fchmod(fd.get(), mode) != 0 || !fill(fd.get()) ||
      ::fsync(fd.get()) != 0 || !fd.Close()) {
    const int err = errno;
    ::unlink(name.c_str());
    errno = err;
    return FromErrno(err);
  }
  *temp = std::move(name);
  return FileError::kNone;
}

std::function<void(const std::string&)>& RenameHook() {
  static std::function<void(const std::string&)> hook;
  return hook;
}

FileError RenameOver(const std::string& temp, const fs::path& final_name) {
  if (RenameHook()) RenameHook()(final_name.string());
  if (::rename(temp.c_str(), final_name.c_str()) != 0) return FromErrno(errno);
  return FileError::kNone;
}

// The file `name` stands for and its directory, which must be one; stale
// temporaries there are cleared away first.
FileError PrepareTarget(const std::string& name, fs::path* target,
                        fs::path* dir) {
  *target = FinalTarget(name);
  *dir = target->parent_path();
  if (dir->empty()) *dir = ".";
  std::error_code ec;
  if (!fs::is_directory(*dir, ec)) {
    errno = fs::exists(*dir, ec) ? ENOTDIR : ENOENT;
    return FileError::kNoDirectory;
  }
  RemoveStaleTemporaries(*dir);
  return FileError::kNone;
}

// Makes a rename in `dir` durable. A directory that cannot be opened for
// reading, or whose file system does not sync directories, is left as it
// is; a disk that fails the sync is a failure of the write.
FileError SyncDirectory(const fs::path& dir) {
  const ScopedFd dir_fd(
      ::open(dir.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC));
  if (!dir_fd.valid() || ::fsync(dir_fd.get()) == 0 || errno == EINVAL) {
    return FileError::kNone;
  }
  return FromErrno(errno);
}

bool CopyInto(int fd, const fs::path& from) {
  const ScopedFd in(::open(from.c_str(), O_RDONLY | O_CLOEXEC));
  if (!in.valid()) return false;
  char buf[1 << 14];
  for (;;) {
    const ssize_t n = ::read(in.get(), buf, sizeof buf);
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) return n == 0;
    if (!WriteAll(fd, std::string_view(buf, static_cast<std::size_t>(n)))) {
      return false;
    }
  }
}

}  // namespace

std::string BackupName(const std::string& name) {
  fs::path p(name);
  p.replace_extension(".BAK");
  return p.string();
}

bool MakePrivateDirectories(const std::string& path) {
  std::error_code ec;
  if (fs::is_directory(path, ec)) return true;
  const fs::path p(path);
  if (p.has_parent_path() && p.parent_path() != p &&
      !MakePrivateDirectories(p.parent_path().string())) {
    return false;
  }
  if (::mkdir(path.c_str(), 0700) != 0 && errno != EEXIST) return false;
  return fs::is_directory(path, ec);
}

std::string ShownFromCurrentDirectory(const std::string& path) {
  std::error_code ec;
  const fs::path here = fs::current_path(ec);
  if (ec || path.empty()) return path;
  const fs::path relative =
      fs::path(AbsolutePath(path)).lexically_relative(here);
  if (relative.empty() || *relative.begin() == "..") return path;
  return relative.string();
}

std::string AbsolutePath(const std::string& name) {
  std::error_code ec;
  const fs::path p = fs::absolute(name.empty() ? "." : name, ec);
  return ec ? name : p.lexically_normal().string();
}

std::string LinkTargetPath(const std::string& name) {
  fs::path target = AbsolutePath(name);
  // A chain of links is followed as far as the system would (40 hops).
  for (int hop = 0; hop < 40; ++hop) {
    std::error_code ec;
    if (!fs::is_symlink(target, ec)) break;
    const fs::path next = fs::read_symlink(target, ec);
    if (ec) break;
    target = next.is_absolute() ? next : target.parent_path() / next;
  }
  std::error_code ec;
  const fs::path resolved = fs::weakly_canonical(target, ec);
  return ec ? target.lexically_normal().string() : resolved.string();
}

namespace {

FileStatus WriteReplacing(const std::string& name, std::string_view bytes,
                          bool keep_backup) {
  const SaveUnderWay saving;
  fs::path target, dir;
  FileError e = PrepareTarget(name, &target, &dir);
  if (e != FileError::kNone) return WriteStatus(e);
  const mode_t mode = NewFileMode(target.string());
  std::string temp;
  // The file replaced is kept as NAME.BAK (one generation), in place before
  // the new case goes in.
  std::error_code ec;
  if (keep_backup && fs::is_regular_file(target, ec)) {
    e = WriteTemporary(
        dir, mode, [&target](int fd) { return CopyInto(fd, target); }, &temp);
    if (e == FileError::kNone)
      e = RenameOver(temp, BackupName(target.string()));
    if (e != FileError::kNone) {
      if (!temp.empty()) ::unlink(temp.c_str());
      return WriteStatus(e);
    }
    temp.clear();
  }
  e = WriteTemporary(
      dir, mode, [bytes](int fd) { return WriteAll(fd, bytes); }, &temp);
  if (e == FileError::kNone) e = RenameOver(temp, target);
  if (e != FileError::kNone) {
    if (!temp.empty()) ::unlink(temp.c_str());
    return WriteStatus(e);
  }
  return WriteStatus(SyncDirectory(dir));
}

}  // namespace

FileStatus WriteFileSafely(const std::string& name, std::string_view bytes) {
  return WriteReplacing(name, bytes, /*keep_backup=*/true);
}

FileStatus WriteFileWithoutBackup(const std::string& name,
                                  std::string_view bytes) {
  return WriteReplacing(name, bytes, /*keep_backup=*/false);
}

ssize_t WriteHoldingSigpipe(int fd, std::string_view bytes) {
  sigset_t pipe_signal, former;
  sigemptyset(&pipe_signal);
  sigaddset(&pipe_signal, SIGPIPE);
  ::pthread_sigmask(SIG_BLOCK, &pipe_signal, &former);
  const ssize_t n = ::write(fd, bytes.data(), bytes.size());
  const int err = errno;
  if (n < 0 && err == EPIPE) {
    const timespec now{0, 0};
    ::sigtimedwait(&pipe_signal, nullptr, &now);
  }
  ::pthread_sigmask(SIG_SETMASK, &former, nullptr);
  errno = err;
  return n;
}

FileStatus CreateNewFile(const std::string& name, std::string_view bytes) {
  const SaveUnderWay saving;
  fs::path dir = fs::path(name).parent_path();
  if (dir.empty()) dir = ".";
  std::error_code ec;
  if (!fs::is_directory(dir, ec)) return WriteStatus(FileError::kNoDirectory);
  std::string temp;
  const FileError e = WriteTemporary(
      dir, 0600, [bytes](int fd) { return WriteAll(fd, bytes); }, &temp);
  if (e != FileError::kNone) return WriteStatus(e);
  // link() takes the name only when nothing at all is there: not a file, a
  // directory, nor a link (dangling or not), whoever else is claiming it.
  if (RenameHook()) RenameHook()(name);
  bool taken = ::link(temp.c_str(), name.c_str()) == 0;
  int err = errno;
  ::unlink(temp.c_str());
  if (!taken && (err == EPERM || err == EOPNOTSUPP)) {
    // A file system without hard links: claimed by O_EXCL, then filled.
    ScopedFd fd(::open(name.c_str(),
                       O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC,
                       0600));
    err = errno;
    taken = fd.valid();
    if (taken && !(WriteAll(fd.get(), bytes) && ::fsync(fd.get()) == 0)) {
      err = errno;
      ::unlink(name.c_str());
      return WriteStatus(FromErrno(err));
    }
  }
  if (!taken) {
    return err == EEXIST ? FileStatus{FileError::kExists, "already exists"}
                         : WriteStatus(FromErrno(err));
  }
  SyncDirectory(dir);
  return {};
}

namespace {

// Writes into a device or FIFO that is already there. Opened without
// waiting, so a FIFO with no reader is refused at once instead of hanging;
// then written as usual. A reader that goes away is a failure, not the end
// of the program (SIGPIPE is held back for the write).
FileStatus WriteIntoDevice(const std::string& name, std::string_view bytes,
                           bool* was_regular) {
  const ScopedFd fd(
      ::open(name.c_str(), O_WRONLY | O_NONBLOCK | O_NOCTTY | O_CLOEXEC));
  if (!fd.valid()) {
    if (errno == ENXIO) {
      return {FileError::kOther, "cannot be written: nothing reads from it"};
    }
    return WriteStatus(FromErrno(errno));
  }
  struct stat st;
  if (::fstat(fd.get(), &st) != 0) return WriteStatus(FromErrno(errno));
  // Made a regular file since it was looked at: that one is replaced.
  if (S_ISREG(st.st_mode)) {
    *was_regular = true;
    return {};
  }
  const int flags = ::fcntl(fd.get(), F_GETFL);
  if (flags < 0 || ::fcntl(fd.get(), F_SETFL, flags & ~O_NONBLOCK) != 0) {
    return WriteStatus(FromErrno(errno));
  }
  while (!bytes.empty()) {
    const ssize_t n = WriteHoldingSigpipe(fd.get(), bytes);
    if (n < 0 && errno == EINTR) continue;
    if (n < 0) break;
    bytes.remove_prefix(static_cast<std::size_t>(n));
  }
  const int err = errno;
  if (bytes.empty()) return {};
  if (err == EPIPE) {
    return {FileError::kOther, "cannot be written: its reader went away"};
  }
  return WriteStatus(FromErrno(err));
}

}  // namespace

FileStatus WriteOutputFile(const std::string& name, std::string_view bytes,
                           bool keep_backup) {
  struct stat st;
  if (!name.empty() && ::stat(name.c_str(), &st) == 0) {
    if (S_ISDIR(st.st_mode)) return WriteStatus(FileError::kIsDirectory);
    if (S_ISCHR(st.st_mode) || S_ISBLK(st.st_mode) || S_ISFIFO(st.st_mode)) {
      bool was_regular = false;
      const FileStatus written = WriteIntoDevice(name, bytes, &was_regular);
      if (!was_regular) return written;
    } else if (!S_ISREG(st.st_mode)) {
      return WriteStatus(FileError::kNotRegular);
    }
  }
  return WriteReplacing(name, bytes, keep_backup);
}

std::optional<FileIdentity> IdentityOf(const std::string& name) {
  struct stat st;
  if (name.empty() || ::stat(name.c_str(), &st) != 0) return std::nullopt;
  return FileIdentity{st.st_dev, st.st_ino};
}

FileLock::FileLock(const std::string& name) {
  // Each round follows one replacement of the file; a name replaced this
  // often while we wait is not worth holding on to.
  for (int round = 0; round < 100; ++round) {
    ScopedFd fd(
        ::open(name.c_str(), O_RDONLY | O_NONBLOCK | O_NOCTTY | O_CLOEXEC));
    struct stat st;
    if (!fd.valid() || ::fstat(fd.get(), &st) != 0 || !S_ISREG(st.st_mode)) {
      return;
    }
    int locked;
    do {
      locked = ::flock(fd.get(), LOCK_EX);
    } while (locked != 0 && errno == EINTR);
    if (locked != 0) return;
    if (IdentityOf(name) == FileIdentity{st.st_dev, st.st_ino}) {
      fd_ = std::move(fd);
      return;
    }
  }
}

std::optional<FileIdentity> RegularFileBehind(int fd) {
  struct stat st;
  if (fd < 0 || ::fstat(fd, &st) != 0 || !S_ISREG(st.st_mode)) {
    return std::nullopt;
  }
  return FileIdentity{st.st_dev, st.st_ino};
}

std::string PathOfDescriptor(int fd) {
  return fd < 0 ? "" : "/proc/self/fd/" + std::to_string(fd);
}

FileStatus StagedFile::Write(const std::string& name, std::string_view bytes) {
  Discard();
  fs::path target, dir;
  FileError e = PrepareTarget(name, &target, &dir);
  if (e == FileError::kNone) {
    e = WriteTemporary(
        dir, NewFileMode(target.string()),
        [bytes](int fd) { return WriteAll(fd, bytes); }, &temporary_);
  }
  if (e != FileError::kNone) return WriteStatus(e);
  target_ = target.string();
  return {};
}

// A failed rename keeps the staged file, so Commit can be tried again.
FileStatus StagedFile::Commit() {
  if (temporary_.empty()) return {};
  const SaveUnderWay saving;
  const FileError e = RenameOver(temporary_, target_);
  if (e != FileError::kNone) return WriteStatus(e);
  temporary_.clear();
  const fs::path dir = fs::path(target_).parent_path();
  return WriteStatus(SyncDirectory(dir.empty() ? fs::path(".") : dir));
}

namespace {

// Keeps the regular file at `target` under `former` (a second name beside
// it, or the file moved there where links cannot be made) while a new file
// takes its name; `former` is "" when there is none.
bool KeepFormer(const std::string& target, const std::string& temporary,
                std::string* former) {
  former->clear();
  struct stat st {};
  if (::lstat(target.c_str(), &st) != 0 || !S_ISREG(st.st_mode)) return true;
  const std::string name = temporary + ".former";
  if (::link(target.c_str(), name.c_str()) != 0 &&
      ::rename(target.c_str(), name.c_str()) != 0) {
    return false;
  }
  *former = name;
  return true;
}

// The kept file back under `target` (whose name is free), or its second
// name dropped (the file never left); false when it could not be put back.
bool PutBackFormer(const std::string& former, const std::string& target) {
  if (former.empty()) return true;
  struct stat st {};
  if (::lstat(target.c_str(), &st) != 0) {
    return ::rename(former.c_str(), target.c_str()) == 0;
  }
  ::unlink(former.c_str());
  return true;
}

}  // namespace

FileStatus StagedFile::CommitTogether(std::span<StagedFile* const> files,
                                      std::size_t* failed) {
  std::vector<std::string> formers(files.size());
  std::vector<bool> committed(files.size(), false);
  for (std::size_t i = 0; i < files.size(); ++i) {
    StagedFile& f = *files[i];
    if (f.temporary_.empty()) continue;
    if (!KeepFormer(f.target_, f.temporary_, &formers[i]) ||
        ::rename(f.temporary_.c_str(), f.target_.c_str()) != 0) {
      const int err = errno;
      bool put_back = PutBackFormer(formers[i], f.target_);
      for (std::size_t j = i; j-- > 0;) {
        if (!committed[j]) continue;
        StagedFile& g = *files[j];
        put_back = ::rename(g.target_.c_str(), g.temporary_.c_str()) == 0 &&
                   PutBackFormer(formers[j], g.target_) && put_back;
      }
      *failed = i;
      FileStatus status = WriteStatus(FromErrno(err));
      // Then the names no longer hold what they held before: say so rather
      // than let the caller believe nothing changed.
      if (!put_back)
        status.message += "; the files it replaced were not all put back";
      errno = err;
      return status;
    }
    committed[i] = true;
  }
  for (std::size_t i = 0; i < files.size(); ++i) {
    if (!committed[i]) continue;
    StagedFile& f = *files[i];
    if (!formers[i].empty()) ::unlink(formers[i].c_str());
    f.temporary_.clear();
  }
  for (std::size_t i = 0; i < files.size(); ++i) {
    if (!committed[i]) continue;
    const fs::path dir = fs::path(files[i]->target_).parent_path();
    const FileError e = SyncDirectory(dir.empty() ? fs::path(".") : dir);
    if (e != FileError::kNone) {
      *failed = i;
      return WriteStatus(e);
    }
  }
  return {};
}

FileStatus WriteFilesTogether(std::span<const FileToWrite> files) {
  const SaveUnderWay saving;
  std::vector<std::unique_ptr<StagedFile>> staged;
  std::vector<StagedFile*> pointers;
  const auto commit = [&]() -> FileStatus {
    std::size_t failed = 0;
    FileStatus status = StagedFile::CommitTogether(pointers, &failed);
    staged.clear();
    pointers.clear();
    return status;
  };
  // The files replaced, kept first; a file is copied whole (cases and their
  // additions are small), keeping its own mode.
  for (const FileToWrite& f : files) {
    std::error_code ec;
    const fs::path target = FinalTarget(f.name);
    if (f.backup.empty() || !fs::is_regular_file(target, ec)) continue;
    std::string bytes;
    constexpr std::size_t kMaxKept = std::size_t{1} << 24;
    if (FileStatus read = ReadWholeFile(target.string(), kMaxKept, &bytes);
        !read.ok()) {
      return WriteStatus(read.code == FileError::kTooLarge ? FileError::kOther
                                                           : read.code);
    }
    auto file = std::make_unique<StagedFile>();
    if (FileStatus written = file->Write(f.backup, bytes); !written.ok()) {
      return written;
    }
    pointers.push_back(file.get());
    staged.push_back(std::move(file));
  }
  if (FileStatus kept = commit(); !kept.ok()) return kept;
  for (const FileToWrite& f : files) {
    auto file = std::make_unique<StagedFile>();
    if (FileStatus written = file->Write(f.name, f.bytes); !written.ok()) {
      return written;
    }
    pointers.push_back(file.get());
    staged.push_back(std::move(file));
  }
  return commit();
}

FileStatus MoveFileOver(const std::string& from, const std::string& to) {
  const SaveUnderWay saving;
  struct stat st {};
  if (::lstat(from.c_str(), &st) != 0) return WriteStatus(FromErrno(errno));
  if (!S_ISREG(st.st_mode)) return WriteStatus(FileError::kNotRegular);
  const FileError e = RenameOver(from, FinalTarget(to));
  if (e != FileError::kNone) return WriteStatus(e);
  const fs::path dir = fs::path(to).parent_path();
  SyncDirectory(dir.empty() ? fs::path(".") : dir);
  return {};
}

void StagedFile::Discard() {
  if (temporary_.empty()) return;
  const int saved = errno;
  ::unlink(temporary_.c_str());
  errno = saved;
  temporary_.clear();
}

void SetRenameHookForTesting(
    std::function<void(const std::string& final_name)> hook) {
  RenameHook() = std::move(hook);
}

}  // namespace halvero
