#include "console/file_service.h"

#include <fcntl.h>
#include <gtest/gtest.h>
#include <poll.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/sysmacros.h>
#include <sys/un.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <chrono>
#include <filesystem>
#include <fstream>
#include <string>
#include <thread>
#include <vector>

namespace halvero {
namespace {
namespace fs = std::filesystem;

class FileServiceTest : public ::testing::Test {
 protected:
  void SetUp() override {
    std::string templ =
        (fs::temp_directory_path() / "halvero-fs-XXXXXX").string();
    ASSERT_NE(::mkdtemp(templ.data()), nullptr);
    dir_ = fs::canonical(templ);
  }
  void TearDown() override {
    std::error_code ec;
    fs::permissions(dir_, fs::perms::owner_all, fs::perm_options::add, ec);
    fs::remove_all(dir_, ec);
  }
  void MakeFile(const std::string& name, const std::string& content = "x") {
    std::ofstream(dir_ / name, std::ios::binary) << content;
  }
  std::string Content(const std::string& name) {
    std::string bytes;
    EXPECT_EQ(ReadWholeFile((dir_ / name).string(), 1 << 20, &bytes),
              FileError::kNone);
    return bytes;
  }
  std::vector<std::string> Names() {
    std::vector<std::string> names;
    for (const auto& e : fs::directory_iterator(dir_)) {
      names.push_back(e.path().filename().string());
    }
    std::sort(names.begin(), names.end());
    return names;
  }
  static std::vector<std::string> Texts(const std::vector<ListingLine>& lines) {
    std::vector<std::string> texts;
    for (const ListingLine& l : lines) texts.push_back(l.text);
    return texts;
  }

  fs::path dir_;
};

TEST_F(FileServiceTest, ListsDirectoriesAndAttFilesInTheDosLayout) {
  for (const char* d : {"beta", "Alpha", "averylongdirectory", ".hidden"}) {
    fs::create_directory(dir_ / d);
  }
  for (const char* f : {"SAMPLE.ATT", "case.att", "longcasename.Att",
                        "notes.txt", ".secret.ATT", "ATT"}) {
    MakeFile(f);
  }
  fs::create_directory(dir_ / "folder.att");  // a directory, not a case
  const std::vector<ListingLine> lines = ListDirectory(dir_.string(), 47, 100);
  const std::vector<std::string> expected = {
      "Directory of " + dir_.string(),
      "..           <DIR>",
      "Alpha        <DIR>",
      "averylo~     <DIR>",
      "beta         <DIR>",
      "folder.~     <DIR>",
      "case     ATT",
      "longcas~ ATT",
      "SAMPLE   ATT",
  };
  EXPECT_EQ(Texts(lines), expected);
  EXPECT_EQ(lines[3].real_name, "averylongdirectory");
  EXPECT_EQ(lines[7].real_name, "longcasename.Att");
  EXPECT_EQ(lines[8].real_name, "SAMPLE.ATT");
}

TEST_F(FileServiceTest, ListingLimitsAndUnusualPaths) {
  for (int i = 0; i < 5; ++i) {
    fs::create_directory(dir_ / ("d" + std::to_string(i)));
    MakeFile("f" + std::to_string(i) + ".ATT");
  }
  const auto limited = ListDirectory(dir_.string(), 3, 2);
  EXPECT_EQ(Texts(limited),
            (std::vector<std::string>{
                "Directory of " + dir_.string(), "..           <DIR>",
                "d0           <DIR>", "d1           <DIR>", "f0       ATT",
                "f1       ATT"}));
  // ".." is resolved: the header names the parent.
  const auto parent = ListDirectory((dir_ / "d0" / "..").string(), 47, 100);
  ASSERT_FALSE(parent.empty());
  EXPECT_EQ(parent[0].text, "Directory of " + dir_.string());
  // The root keeps its separator and has no parent entry.
  const auto root = ListDirectory("/", 47, 100);
  ASSERT_FALSE(root.empty());
  EXPECT_EQ(root[0].text, "Directory of /");
  ASSERT_GT(root.size(), 1u);
  EXPECT_NE(root[1].text, "..           <DIR>");
  // A path that is not a directory lists nothing, not even a header.
  EXPECT_TRUE(ListDirectory((dir_ / "nowhere").string(), 47, 100).empty());
  EXPECT_TRUE(ListDirectory((dir_ / "f0.ATT").string(), 47, 100).empty());
}

TEST_F(FileServiceTest, EmptyPathListsTheCurrentDirectory) {
  const fs::path before = fs::current_path();
  fs::current_path(dir_);
  const auto lines = ListDirectory("", 47, 100);
  fs::current_path(before);
  ASSERT_FALSE(lines.empty());
  EXPECT_EQ(lines[0].text, "Directory of " + dir_.string());
}

TEST_F(FileServiceTest, FindsFilesIgnoringLetterCase) {
  MakeFile("case.att");
  MakeFile("EXACT.ATT");
  fs::create_directory(dir_ / "DIR.ATT");
  EXPECT_EQ(FindFileIgnoringCase(dir_.string(), "CASE.ATT"), "case.att");
  EXPECT_EQ(FindFileIgnoringCase(dir_.string(), "EXACT.ATT"), "EXACT.ATT");
  EXPECT_EQ(FindFileIgnoringCase(dir_.string(), "DIR.ATT"), "");
  EXPECT_EQ(FindFileIgnoringCase(dir_.string(), "NONE.ATT"), "");
  EXPECT_EQ(FindFileIgnoringCase((dir_ / "no").string(), "CASE.ATT"), "");
}

TEST_F(FileServiceTest, ReadsWholeFiles) {
  MakeFile("a.ATT", std::string("a\0b", 3));
  std::string bytes = "old";
  EXPECT_EQ(ReadWholeFile((dir_ / "a.ATT").string(), 3, &bytes),
            FileError::kNone);
  EXPECT_EQ(bytes, std::string("a\0b", 3));
  bytes = "old";
  EXPECT_EQ(ReadWholeFile((dir_ / "a.ATT").string(), 2, &bytes),
            FileError::kTooLarge);
  EXPECT_EQ(ReadWholeFile((dir_ / "b.ATT").string(), 9, &bytes),
            FileError::kNotFound);
  EXPECT_EQ(ReadWholeFile(dir_.string(), 9, &bytes), FileError::kNotFound);
  EXPECT_EQ(bytes, "old");
}

TEST_F(FileServiceTest, WritesNewAndReplacesOldFilesWhole) {
  const std::string name = (dir_ / "CASE.ATT").string();
  ASSERT_EQ(WriteFileSafely(name, "a long first content"), FileError::kNone);
  EXPECT_EQ(Content("CASE.ATT"), "a long first content");
  ASSERT_EQ(WriteFileSafely(name, std::string("short\0", 6)), FileError::kNone);
  EXPECT_EQ(Content("CASE.ATT"), std::string("short\0", 6));
  // The replaced file kept whole beside it; no temporary file left.
  EXPECT_EQ(Content("CASE.BAK"), "a long first content");
  EXPECT_EQ(Names(), (std::vector<std::string>{"CASE.ATT", "CASE.BAK"}));
  ASSERT_EQ(WriteFileSafely(name, "third"), FileError::kNone);
  EXPECT_EQ(Content("CASE.BAK"), std::string("short\0", 6));  // one generation
}

// Every file written is the user's alone (0600) under the usual umask 022;
// a replaced file keeps a stricter mode of its own. Its backup goes with it.
TEST_F(FileServiceTest, FilesArePrivateWhateverTheUmask) {
  const mode_t old_mask = ::umask(022);
  const struct {
    int before;  // mode of the file replaced; -1 for none
    mode_t after;
  } kCases[] = {{-1, 0600},   {0644, 0600}, {0666, 0600},
                {0640, 0600}, {0400, 0400}, {0755, 0600}};
  auto mode = [](const fs::path& p) {
    return static_cast<mode_t>(fs::status(p).permissions() & fs::perms::mask);
  };
  for (const auto& c : kCases) {
    SCOPED_TRACE(c.before);
    for (const char* kind : {"case", "export", "staged"}) {
      SCOPED_TRACE(kind);
      const fs::path file = dir_ / (std::string(kind) + ".ATT");
      fs::remove(file);
      fs::remove(dir_ / (std::string(kind) + ".BAK"));
      if (c.before >= 0) {
        MakeFile(file.filename().string(), "old");
        fs::permissions(file, static_cast<fs::perms>(c.before));
      }
      if (kind == std::string("case")) {
        ASSERT_EQ(WriteFileSafely(file.string(), "new"), FileError::kNone);
      } else if (kind == std::string("export")) {
        ASSERT_EQ(WriteFileWithoutBackup(file.string(), "new"),
                  FileError::kNone);
      } else {
        StagedFile staged;
        ASSERT_EQ(staged.Write(file.string(), "new"), FileError::kNone);
        ASSERT_EQ(staged.Commit(), FileError::kNone);
      }
      EXPECT_EQ(mode(file), c.after);
      if (kind == std::string("case") && c.before >= 0) {
        EXPECT_EQ(mode(dir_ / "case.BAK"), c.after);
      }
    }
  }
  ::umask(old_mask);
}

TEST_F(FileServiceTest, PathsShownFromTheCurrentDirectory) {
  const fs::path former = fs::current_path();
  fs::create_directory(dir_ / "cases");
  fs::current_path(dir_ / "cases");
  const struct {
    std::string path;
    std::string shown;
  } kCases[] = {
      {(dir_ / "cases" / "SMITH-summary.txt").string(), "SMITH-summary.txt"},
      {(dir_ / "cases" / "old" / "A.txt").string(), "old/A.txt"},
      {"B.txt", "B.txt"},
      {(dir_ / "elsewhere.txt").string(), (dir_ / "elsewhere.txt").string()},
      {"/tmp", "/tmp"},
  };
  for (const auto& c : kCases) {
    EXPECT_EQ(ShownFromCurrentDirectory(c.path), c.shown) << c.path;
  }
  fs::current_path(former);
}

TEST_F(FileServiceTest, SymbolicLinksAreWrittenThrough) {
  fs::create_directory(dir_ / "real");
  MakeFile("real/TARGET.ATT", "old case");
  fs::create_symlink("real/TARGET.ATT", dir_ / "LINK.ATT");
  fs::create_symlink(dir_ / "LINK.ATT", dir_ / "CHAIN.ATT");
  ASSERT_EQ(WriteFileSafely((dir_ / "CHAIN.ATT").string(), "new case"),
            FileError::kNone);
  EXPECT_TRUE(fs::is_symlink(dir_ / "CHAIN.ATT"));
  EXPECT_TRUE(fs::is_symlink(dir_ / "LINK.ATT"));
  EXPECT_EQ(Content("real/TARGET.ATT"), "new case");
  EXPECT_EQ(Content("real/TARGET.BAK"), "old case");
  EXPECT_EQ(Names(),
            (std::vector<std::string>{"CHAIN.ATT", "LINK.ATT", "real"}));
  // A dangling link: the file it names is created, the link kept.
  fs::create_symlink("real/NEW.ATT", dir_ / "DANGLING.ATT");
  ASSERT_EQ(WriteFileSafely((dir_ / "DANGLING.ATT").string(), "fresh"),
            FileError::kNone);
  EXPECT_TRUE(fs::is_symlink(dir_ / "DANGLING.ATT"));
  EXPECT_EQ(Content("real/NEW.ATT"), "fresh");
}

// Temporary files of ours left by a killed save go once they are over a
// minute old; a fresh one (a save running now) and other files stay.
TEST_F(FileServiceTest, StaleTemporaryFilesAreRemoved) {
  MakeFile(".halvero-save-OLD123", "a killed save");
  MakeFile(".halvero-save-NEW456", "a save running now");
  MakeFile(".other-hidden", "not ours");
  fs::last_write_time(dir_ / ".halvero-save-OLD123",
                      fs::file_time_type::clock::now() - std::chrono::hours(1));
  fs::last_write_time(dir_ / ".other-hidden",
                      fs::file_time_type::clock::now() - std::chrono::hours(1));
  ASSERT_EQ(WriteFileSafely((dir_ / "CASE.ATT").string(), "case"),
            FileError::kNone);
  EXPECT_EQ(Names(), (std::vector<std::string>{".halvero-save-NEW456",
                                               ".other-hidden", "CASE.ATT"}));
}

TEST_F(FileServiceTest, FailedWritesLeaveEverythingAsItWas) {
  MakeFile("plain", "not a directory");
  EXPECT_EQ(WriteFileSafely((dir_ / "missing" / "CASE.ATT").string(), "x"),
            FileError::kNoDirectory);
  EXPECT_EQ(WriteFileSafely((dir_ / "plain" / "CASE.ATT").string(), "x"),
            FileError::kNoDirectory);
  fs::create_directory(dir_ / "DIR.ATT");
  EXPECT_NE(WriteFileSafely((dir_ / "DIR.ATT").string(), "x"),
            FileError::kNone);
  EXPECT_TRUE(fs::is_directory(dir_ / "DIR.ATT"));
  EXPECT_EQ(Names(), (std::vector<std::string>{"DIR.ATT", "plain"}));
  EXPECT_EQ(Content("plain"), "not a directory");
}

TEST_F(FileServiceTest, ReadOnlyDirectoryIsRefused) {
  if (::geteuid() == 0) GTEST_SKIP() << "permissions do not bind root";
  MakeFile("OLD.ATT", "old case");
  fs::permissions(dir_, fs::perms::owner_write, fs::perm_options::remove);
  EXPECT_EQ(WriteFileSafely((dir_ / "OLD.ATT").string(), "new case"),
            FileError::kAccessDenied);
  fs::permissions(dir_, fs::perms::owner_write, fs::perm_options::add);
  EXPECT_EQ(Content("OLD.ATT"), "old case");
  EXPECT_EQ(Names(), std::vector<std::string>{"OLD.ATT"});
}

// Input is read from regular files only, and nothing is waited for.
TEST_F(FileServiceTest, ReadsRegularFilesOnlyAndNeverWaits) {
  const std::string fifo = (dir_ / "fifo").string();
  ASSERT_EQ(::mkfifo(fifo.c_str(), 0600), 0);
  const struct {
    std::string name;
    FileError probed, read;
  } cases[] = {
      // No writer: would block in open.
      {fifo, FileError::kNotRegular, FileError::kNotRegular},
      // Would never end.
      {"/dev/zero", FileError::kNotRegular, FileError::kNotRegular},
      {"/dev/null", FileError::kNotRegular, FileError::kNotRegular},
      {dir_.string(), FileError::kIsDirectory, FileError::kNotFound},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(ProbeInputFile(c.name), c.probed) << c.name;
    std::string bytes = "old";
    EXPECT_EQ(ReadWholeFile(c.name, 1 << 20, &bytes), c.read) << c.name;
    EXPECT_EQ(bytes, "old") << c.name;
  }
}

class OutputFileTest : public FileServiceTest {
 protected:
  std::string Path(const std::string& name) { return (dir_ / name).string(); }
  fs::file_type Type(const std::string& name) {
    return fs::symlink_status(dir_ / name).type();
  }
};

TEST_F(OutputFileTest, RegularFilesAndNewNamesAreReplacedWhole) {
  MakeFile("old.txt", "a longer old content");
  MakeFile("target.txt", "old target");
  fs::create_symlink("target.txt", dir_ / "link.txt");
  const struct {
    const char* name;
    const char* read_back;  // the file that gets the bytes
  } cases[] = {{"new.txt", "new.txt"},
               {"old.txt", "old.txt"},
               {"link.txt", "target.txt"}};
  for (const auto& c : cases) {
    ASSERT_EQ(WriteOutputFile(Path(c.name), "new", false), FileError::kNone)
        << c.name;
    EXPECT_EQ(Content(c.read_back), "new") << c.name;
  }
  EXPECT_EQ(Type("link.txt"), fs::file_type::symlink);
  EXPECT_FALSE(fs::exists(dir_ / "old.BAK"));
  // A case keeps its backup, as SAVE does.
  MakeFile("CASE.ATT", "case");
  ASSERT_EQ(WriteOutputFile(Path("CASE.ATT"), "new case", true),
            FileError::kNone);
  EXPECT_EQ(Content("CASE.BAK"), "case");
}

TEST_F(OutputFileTest, DirectoriesAndSocketsAreRefused) {
  fs::create_directory(dir_ / "dir");
  const int sock = ::socket(AF_UNIX, SOCK_STREAM, 0);
  ASSERT_GE(sock, 0);
  sockaddr_un address{};
  address.sun_family = AF_UNIX;
  const std::string socket_name = Path("sock");
  ASSERT_LT(socket_name.size(), sizeof address.sun_path);
  std::copy(socket_name.begin(), socket_name.end(), address.sun_path);
  ASSERT_EQ(::bind(sock, reinterpret_cast<sockaddr*>(&address), sizeof address),
            0);
  const struct {
    const char* name;
    FileError code;
    const char* message;
    fs::file_type type;
  } cases[] = {
      {"dir", FileError::kIsDirectory, "is a directory, not a file",
       fs::file_type::directory},
      {"sock", FileError::kNotRegular,
       "cannot be written: not a file, device or FIFO", fs::file_type::socket},
  };
  for (const auto& c : cases) {
    const FileStatus written = WriteOutputFile(Path(c.name), "x", false);
    EXPECT_EQ(written, c.code) << c.name;
    EXPECT_EQ(written.message, c.message);
    EXPECT_EQ(Type(c.name), c.type) << c.name;
  }
  ::close(sock);
  EXPECT_EQ(Names().size(), 2u);  // no temporary file left
}

TEST_F(OutputFileTest, FifoIsWrittenIntoAndRefusedAtOnceWithoutReader) {
  const std::string fifo = Path("fifo");
  ASSERT_EQ(::mkfifo(fifo.c_str(), 0600), 0);
  const FileStatus alone = WriteOutputFile(fifo, "x", false);
  EXPECT_EQ(alone.message, "cannot be written: nothing reads from it");

  // More than a pipe holds, so the reader must run beside the writer.
  const std::string bytes(1 << 20, 'r');
  const int in = ::open(fifo.c_str(), O_RDONLY | O_NONBLOCK);
  ASSERT_GE(in, 0);
  std::string got;
  std::thread reader([in, &got] {
    char buffer[1 << 16];
    for (;;) {
      pollfd p{in, POLLIN, 0};
      if (::poll(&p, 1, 10000) <= 0) break;
      const ssize_t n = ::read(in, buffer, sizeof buffer);
      if (n > 0) got.append(buffer, static_cast<std::size_t>(n));
      if (n == 0 && !got.empty()) break;  // the writer is done
      if (n < 0 && errno != EAGAIN) break;
    }
  });
  EXPECT_EQ(WriteOutputFile(fifo, bytes, false), FileError::kNone);
  reader.join();
  ::close(in);
  EXPECT_EQ(got.size(), bytes.size());
  EXPECT_EQ(Type("fifo"), fs::file_type::fifo);
  EXPECT_EQ(Names(), std::vector<std::string>{"fifo"});
}

// /dev/null is written into, never replaced (as root, a rename over it
// would take the system's /dev/null away); a device node made here stands
// for any other.
TEST_F(OutputFileTest, DeviceNodesAreWrittenIntoNeverReplaced) {
  EXPECT_EQ(WriteOutputFile("/dev/null", "report", false), FileError::kNone);
  EXPECT_EQ(fs::status("/dev/null").type(), fs::file_type::character);
  if (::geteuid() != 0 ||
      ::mknod(Path("null").c_str(), S_IFCHR | 0666, makedev(1, 3)) != 0) {
    GTEST_SKIP() << "making a device node needs root";
  }
  EXPECT_EQ(WriteOutputFile(Path("null"), "report", false), FileError::kNone);
  EXPECT_EQ(WriteOutputFile(Path("null"), "case", true), FileError::kNone);
  EXPECT_EQ(Type("null"), fs::file_type::character);
  EXPECT_EQ(Names(), std::vector<std::string>{"null"});
}

}  // namespace
}  // namespace halvero
