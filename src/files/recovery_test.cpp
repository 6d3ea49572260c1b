#include "files/recovery.h"

#include <gtest/gtest.h>
#include <stdlib.h>

#include <filesystem>
#include <optional>
#include <string>

#include "console/file_service.h"
#include "console/script_terminal.h"
#include "files/case_file_io.h"
#include "files/files_test_support.h"

namespace halvero {
namespace {

namespace fs = std::filesystem;

// Sets an environment variable for one test and puts the old value back.
class EnvVar {
 public:
  EnvVar(const char* name, const char* value) : name_(name) {
    if (const char* old = std::getenv(name)) old_ = old;
    if (value != nullptr) {
      ::setenv(name, value, 1);
    } else {
      ::unsetenv(name);
    }
  }
  ~EnvVar() {
    if (old_) {
      ::setenv(name_, old_->c_str(), 1);
    } else {
      ::unsetenv(name_);
    }
  }
  EnvVar(const EnvVar&) = delete;
  EnvVar& operator=(const EnvVar&) = delete;

 private:
  const char* name_;
  std::optional<std::string> old_;
};

class RecoveryTest : public TempDirTest {
 protected:
  RecoveryTest() : con_(term_), s_(con_) { PutRowLabels(s_.case_file); }

  ScriptTerminal term_;
  Console con_;
  Shared s_;
};

TEST_F(RecoveryTest, DirectoryFollowsXdgStateHome) {
  {
    EnvVar state("XDG_STATE_HOME", "/var/state");
    EXPECT_EQ(RecoveryDirectory(), "/var/state/halvero");
  }
  EnvVar home("HOME", "/home/ann");
  for (const char* unset_or_relative :
       {static_cast<const char*>(nullptr), "", "relative/state"}) {
    EnvVar state("XDG_STATE_HOME", unset_or_relative);
    EXPECT_EQ(RecoveryDirectory(), "/home/ann/.local/state/halvero");
  }
  EnvVar no_home("HOME", nullptr);
  EnvVar no_state("XDG_STATE_HOME", nullptr);
  EXPECT_EQ(RecoveryDirectory(), "");
}

TEST_F(RecoveryTest, FileNameIsTheLocalDateAndTime) {
  EnvVar tz("TZ", "UTC");
  ::tzset();
  EXPECT_EQ(RecoveryFileName(1797181625), "20261213-170705.ATT");
}

// Unsaved work only: nothing for an untouched case or one just saved or
// retrieved; the file holds the case under the codeword last used and is
// never written over an earlier one.
TEST_F(RecoveryTest, WritesOnlyChangedCasesUnderTheLastCodeword) {
  EnvVar state("XDG_STATE_HOME", (dir_ / "state").c_str());
  const std::string where = (dir_ / "state" / "halvero").string();
  EXPECT_FALSE(HasUnsavedWork(s_));
  EXPECT_EQ(WriteRecoveryFile(s_, 1797181625), std::nullopt);
  EXPECT_FALSE(fs::exists(where));

  s_.case_file.children_table(1, kMonthly, kDataLine) = 100;
  s_.case_file.children_table(1, kAnnual, kDataLine) = 1200;
  NoteStored(s_, "Se7en");  // as a save does
  EXPECT_FALSE(HasUnsavedWork(s_));
  EXPECT_EQ(WriteRecoveryFile(s_, 1797181625), std::nullopt);

  s_.case_file.assets_labels(1, 1) = "Boat";
  s_.case_file.assets_table(1, kCommon, 1) = 5000;
  ASSERT_TRUE(HasUnsavedWork(s_));
  const std::optional<std::string> first = WriteRecoveryFile(s_, 1797181625);
  ASSERT_TRUE(first.has_value());
  EXPECT_EQ(fs::path(*first).parent_path(), where);
  EXPECT_EQ(fs::path(*first).extension(), ".ATT");
  EXPECT_EQ(fs::status(where).permissions() & fs::perms::all,
            fs::perms::owner_all);
  std::string bytes;
  ASSERT_EQ(ReadWholeFile(*first, 1 << 20, &bytes), FileError::kNone);
  CaseFile back;
  ASSERT_EQ(ReadCaseFile(bytes, "Se7en", back), ReadResult::kAccepted);
  EXPECT_EQ(back.assets_labels(1, 1), "Boat" + std::string(26, ' '));
  EXPECT_EQ(back.assets_table(1, kCommon, 1), 5000);
  EXPECT_EQ(back.children_table(1, kMonthly, kDataLine), 100);

  const std::optional<std::string> second = WriteRecoveryFile(s_, 1797181625);
  ASSERT_TRUE(second.has_value());
  EXPECT_NE(*second, *first);
  EXPECT_TRUE(fs::exists(*first));
}

}  // namespace
}  // namespace halvero
