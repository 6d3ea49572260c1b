// Only console/ touches the file system and the terminal: the floors that
// read and write cases, reports and commands reach them through it. A
// system header or call that comes back there fails this test.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

namespace halvero {
namespace {

namespace fs = std::filesystem;

bool IsTest(const std::string& name) {
  return name.find("_test.") != std::string::npos ||
         name.find("_test_support.") != std::string::npos;
}

TEST(OneDoorTest, OnlyTheConsoleTouchesFilesAndTheTerminal) {
  const char* root = std::getenv("HALVERO_SOURCE_DIR");
  if (root == nullptr) GTEST_SKIP() << "HALVERO_SOURCE_DIR not set";
  const char* const kForbidden[] = {
      "<filesystem>", "<fstream>",       "<termios.h>",   "<signal.h>",
      "<csignal>",    "<unistd.h>",      "<fcntl.h>",     "<poll.h>",
      "<sys/",        "std::filesystem", "std::ifstream", "std::ofstream",
      "std::fstream", "tcsetattr",       "sigaction",     "isatty",
  };
  std::vector<std::string> found;
  int files = 0;
  for (const char* floor : {"cli", "reports", "files", "hub"}) {
    const fs::path dir = fs::path(root) / "src" / floor;
    ASSERT_TRUE(fs::is_directory(dir)) << dir;
    for (const auto& entry : fs::recursive_directory_iterator(dir)) {
      const std::string name = entry.path().filename().string();
      if (!entry.is_regular_file() || IsTest(name)) continue;
      ++files;
      std::ifstream in(entry.path());
      std::string line;
      for (int number = 1; std::getline(in, line); ++number) {
        for (const char* word : kForbidden) {
          if (line.find(word) != std::string::npos) {
            found.push_back(entry.path().string() + ":" +
                            std::to_string(number) + ": " + line);
          }
        }
      }
    }
  }
  EXPECT_GT(files, 20);
  std::ostringstream all;
  for (const std::string& f : found) all << f << "\n";
  EXPECT_TRUE(found.empty()) << all.str();
}

}  // namespace
}  // namespace halvero
