#include "files/additions_file.h"

#include <gtest/gtest.h>
#include <sys/stat.h>

#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>

#include "console/files_test_support.h"

namespace halvero {
namespace {

namespace fs = std::filesystem;

SecretBytes Secret(std::string_view text) {
  SecretBytes s(kMaxPassphraseBytes);
  EXPECT_TRUE(s.Assign(text));
  return s;
}

CaseAdditions Named(const char* his) {
  CaseAdditions a;
  a.names.his = his;
  a.state = "MD";
  a.children.push_back({2016, 100, kHers});
  a.support.married = {2010, 6, 12};
  return a;
}

class AdditionsFileTest : public TempDirTest {
 protected:
  std::string Read(const std::string& name) {
    std::ifstream in(dir_ / name, std::ios::binary);
    std::stringstream ss;
    ss << in.rdbuf();
    return ss.str();
  }
  static mode_t Mode(const std::string& name) {
    struct stat st {};
    EXPECT_EQ(::stat(name.c_str(), &st), 0) << name;
    return st.st_mode & 07777;
  }
};

TEST_F(AdditionsFileTest, NamesFollowTheCase) {
  EXPECT_EQ(AdditionsFileName("dir/SMITH.ATT"), "dir/SMITH.ATX");
  EXPECT_EQ(AdditionsFileName("smith.att"), "smith.atx");
  EXPECT_EQ(AdditionsBackupName("dir/SMITH.ATT"), "dir/SMITH.BAX");
  MakeFile("Jones.atx", "{}");  // an existing one in any letter case
  EXPECT_EQ(AdditionsFileName("Jones.ATT"), "Jones.atx");
}

TEST_F(AdditionsFileTest, SavedAndReadBackWithBackupsAllPrivate) {
  ::umask(0);
  ASSERT_TRUE(
      WriteCaseWithAdditions("A.ATT", "first", Named("One"), true).ok());
  ASSERT_TRUE(
      WriteCaseWithAdditions("A.ATT", "second", Named("Two"), true).ok());
  EXPECT_EQ(Read("A.ATT"), "second");
  EXPECT_EQ(Read("A.BAK"), "first");
  for (const char* name : {"A.ATT", "A.ATX", "A.BAK", "A.BAX"}) {
    EXPECT_EQ(Mode(name), 0600u) << name;
  }
  AdditionsRead now = ReadAdditionsFor("A.ATT", "second");
  EXPECT_EQ(now.state, AdditionsState::kRead);
  EXPECT_EQ(now.additions, Named("Two"));
  EXPECT_EQ(now.notice, "");
  // The backup pair belongs together as well.
  AdditionsRead kept = ReadAdditionsText(Read("A.BAX"), "first", "A.BAX");
  EXPECT_EQ(kept.additions, Named("One"));
  EXPECT_FALSE(kept.other_version);
  ::umask(022);
}

TEST_F(AdditionsFileTest, NoAdditionsWritesOnlyTheCase) {
  ASSERT_TRUE(
      WriteCaseWithAdditions("B.ATT", "bytes", CaseAdditions{}, true).ok());
  EXPECT_EQ(Read("B.ATT"), "bytes");
  EXPECT_FALSE(fs::exists(dir_ / "B.ATX"));
  EXPECT_EQ(ReadAdditionsFor("B.ATT", "bytes").state, AdditionsState::kNone);
  // Additions all cleared: the former ones go with the former case.
  ASSERT_TRUE(WriteCaseWithAdditions("B.ATT", "v2", Named("X"), true).ok());
  ASSERT_TRUE(
      WriteCaseWithAdditions("B.ATT", "v3", CaseAdditions{}, true).ok());
  EXPECT_FALSE(fs::exists(dir_ / "B.ATX"));
  EXPECT_EQ(ReadAdditionsText(Read("B.BAX"), "v2", "B.BAX").additions,
            Named("X"));
}

TEST_F(AdditionsFileTest, CaseChangedElsewhereIsSaidButRead) {
  ASSERT_TRUE(WriteCaseWithAdditions("C.ATT", "old", Named("Al"), true).ok());
  const AdditionsRead read = ReadAdditionsFor("C.ATT", "changed by a tool");
  EXPECT_EQ(read.state, AdditionsState::kRead);
  EXPECT_TRUE(read.other_version);
  EXPECT_EQ(read.additions, Named("Al"));
  EXPECT_EQ(read.notice, "C.ATX was written for another version of the case");
}

TEST_F(AdditionsFileTest, DamagedFileOpensNothingAndIsKept) {
  const std::string good = AdditionsFileText(Named("Al"), "case");
  struct Damage {
    std::string text;
    const char* why;
  };
  const Damage cases[] = {
      {"not json", "not JSON"},
      {"[1]", "not JSON"},
      {R"({"halvero_additions": 2, "case_digest": "", "additions": {}})",
       "not a version 1"},
      {R"({"halvero_additions": 1, "additions": {}})", "not a details file"},
      {R"({"halvero_additions": 1, "case_digest": "x", "additions": {},
           "more": 1})",
       "not a details file"},
      {R"({"halvero_additions": 1, "case_digest": "x",
           "additions": {"state": "Q\u001b"}})",
       "additions.state"},
      {R"({"halvero_additions": 1, "case_digest": "x",
           "additions": {"support": {"child_care": 1e400}}})",
       "not JSON"},
  };
  for (const Damage& d : cases) {
    MakeFile("D.ATX", d.text);
    const AdditionsRead read = ReadAdditionsFor("D.ATT", "case");
    EXPECT_EQ(read.state, AdditionsState::kDamaged) << d.text;
    EXPECT_TRUE(read.additions.empty());
    EXPECT_NE(read.notice.find("D.ATX not read ("), std::string::npos);
    EXPECT_NE(read.notice.find(d.why), std::string::npos) << read.notice;
    EXPECT_EQ(read.notice.find('\x1b'), std::string::npos);
    // Saving the case without additions leaves the damaged file alone.
    ASSERT_TRUE(
        WriteCaseWithAdditions("D.ATT", "case", CaseAdditions{}, true).ok());
    EXPECT_EQ(Read("D.ATX"), d.text);
  }
  // A directory or a FIFO where the file should be: refused, not waited for.
  fs::remove(dir_ / "D.ATX");
  ASSERT_EQ(::mkfifo("D.ATX", 0600), 0);
  EXPECT_EQ(ReadAdditionsFor("D.ATT", "case").state, AdditionsState::kDamaged);
  fs::remove(dir_ / "D.ATX");
  fs::create_directory(dir_ / "D.ATX");
  const AdditionsRead in_dir = ReadAdditionsFor("D.ATT", "case");
  EXPECT_EQ(in_dir.state, AdditionsState::kDamaged);
  EXPECT_EQ(in_dir.notice,
            "D.ATX not read (a directory, not a file): the case opened "
            "without its details");
  // Every cut of a good file short of its JSON is refused.
  ASSERT_EQ(good.back(), '\n');
  for (std::size_t n = 0; n + 1 < good.size(); ++n) {
    const AdditionsRead read =
        ReadAdditionsText(good.substr(0, n), "case", "E.ATX");
    EXPECT_NE(read.state, AdditionsState::kRead) << n;
  }
}

// An encrypted case's names and dates are never beside it in the clear:
// its additions open with its passphrase alone, and a damaged or foreign
// one is kept as it is.
TEST_F(AdditionsFileTest, EncryptedCaseKeepsItsAdditionsEncrypted) {
  const SecretBytes passphrase = Secret("correct horse battery");
  ASSERT_TRUE(WriteCaseWithAdditions("E.ATT", "sealed case", Named("Alfonso"),
                                     false, &passphrase)
                  .ok());
  const std::string file = Read("E.ATX");
  EXPECT_TRUE(IsAgeFile(file));
  for (const char* clear : {"Alfonso", "2010-06-12", "halvero_additions"}) {
    EXPECT_EQ(file.find(clear), std::string::npos) << clear;
  }
  EXPECT_EQ(Mode("E.ATX"), 0600u);

  const AdditionsRead read =
      ReadAdditionsFor("E.ATT", "sealed case", &passphrase);
  EXPECT_EQ(read.state, AdditionsState::kRead);
  EXPECT_FALSE(read.other_version);
  EXPECT_EQ(read.additions, Named("Alfonso"));

  const SecretBytes wrong = Secret("not the passphrase");
  const AdditionsRead refused[] = {
      ReadAdditionsFor("E.ATT", "sealed case"),
      ReadAdditionsFor("E.ATT", "sealed case", &wrong),
  };
  for (const AdditionsRead& r : refused) {
    EXPECT_EQ(r.state, AdditionsState::kDamaged);
    EXPECT_TRUE(r.additions.empty());
    EXPECT_NE(r.notice.find("E.ATX not read ("), std::string::npos);
  }
  // Saved under the wrong passphrase without additions: the file that does
  // not open is left alone, not moved or emptied.
  ASSERT_TRUE(
      WriteCaseWithAdditions("E.ATT", "case", CaseAdditions{}, true, &wrong)
          .ok());
  EXPECT_EQ(Read("E.ATX"), file);
}

TEST_F(AdditionsFileTest, NeitherFileNewWhileTheOtherIsOld) {
  ASSERT_TRUE(WriteCaseWithAdditions("F.ATT", "old", Named("Al"), false).ok());
  // Its additions file cannot be replaced: a directory took its name.
  fs::remove(dir_ / "F.ATX");
  MakeDir("F.ATX/inside");
  const FileStatus status =
      WriteCaseWithAdditions("F.ATT", "new", Named("Bo"), false);
  EXPECT_FALSE(status.ok());
  EXPECT_EQ(Read("F.ATT"), "old");
  EXPECT_TRUE(fs::is_directory(dir_ / "F.ATX"));
}

}  // namespace
}  // namespace halvero
