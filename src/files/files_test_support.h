// A fresh temporary directory as the current directory for file tests, and
// back to the former one afterwards.
#ifndef HALVERO_FILES_FILES_TEST_SUPPORT_H_
#define HALVERO_FILES_FILES_TEST_SUPPORT_H_

#include <gtest/gtest.h>
#include <stdlib.h>

#include <filesystem>
#include <fstream>
#include <string>

namespace halvero {

class TempDirTest : public ::testing::Test {
 protected:
  void SetUp() override {
    std::string templ =
        (std::filesystem::temp_directory_path() / "halvero-files-XXXXXX")
            .string();
    ASSERT_NE(::mkdtemp(templ.data()), nullptr);
    dir_ = std::filesystem::canonical(templ);
    former_ = std::filesystem::current_path();
    std::filesystem::current_path(dir_);
  }
  void TearDown() override {
    std::filesystem::current_path(former_);
    std::error_code ec;
    std::filesystem::remove_all(dir_, ec);
  }
  void MakeFile(const std::string& name, const std::string& content = "x") {
    std::ofstream(dir_ / name, std::ios::binary) << content;
  }
  void MakeDir(const std::string& name) {
    std::filesystem::create_directories(dir_ / name);
  }

  std::filesystem::path dir_;
  std::filesystem::path former_;
};

}  // namespace halvero

#endif  // HALVERO_FILES_FILES_TEST_SUPPORT_H_
