#include "model/tax_packs.h"

#include <gtest/gtest.h>
#include <stdlib.h>

#include <filesystem>
#include <fstream>
#include <nlohmann/json.hpp>
#include <string>

#include "console/file_service.h"

namespace halvero {
namespace {
namespace fs = std::filesystem;
using nlohmann::json;

const std::string kShippedPacks = std::string(HALVERO_SOURCE_DATA_DIR) + "/tax";

class TaxPacksTest : public ::testing::Test {
 protected:
  void SetUp() override {
    std::string templ =
        (fs::temp_directory_path() / "halvero-packs-XXXXXX").string();
    ASSERT_NE(::mkdtemp(templ.data()), nullptr);
    dir_ = fs::canonical(templ);
    std::string text;
    ASSERT_TRUE(
        ReadWholeFile(kShippedPacks + "/2025.json", 1 << 20, &text).ok());
    pack_2025_ = json::parse(text);
  }
  void TearDown() override {
    std::error_code ec;
    fs::remove_all(dir_, ec);
  }
  // The shipped 2025 pack as the pack of `year`, in `sub`/`name`.
  std::string WritePack(const std::string& sub, const std::string& name,
                        int year, const std::string& source = "test") {
    json j = pack_2025_;
    j["year"] = year;
    j["source"] = source;
    return Write(sub, name, j.dump(1));
  }
  std::string Write(const std::string& sub, const std::string& name,
                    const std::string& text) {
    fs::create_directories(dir_ / sub);
    std::ofstream(dir_ / sub / name, std::ios::binary) << text;
    return (dir_ / sub).string();
  }

  fs::path dir_;
  json pack_2025_;
};

TEST_F(TaxPacksTest, TheShippedPacksAllLoad) {
  const TaxPacks found = LoadTaxPacks({kShippedPacks});
  EXPECT_TRUE(found.problems.empty());
  ASSERT_EQ(found.packs.size(), 3u);
  EXPECT_EQ(found.packs[0].year, 2024);
  EXPECT_EQ(found.packs[1].year, 2025);
  EXPECT_EQ(found.packs[2].year, 2026);
  EXPECT_EQ(found.packs[1].path, kShippedPacks + "/2025.json");
}

TEST_F(TaxPacksTest, ABadPackIsSkippedAndTheOthersStillLoad) {
  const std::string user = WritePack("user", "2030.json", 2030);
  Write("user", "2031.json", "{\"year\": 2031, ");
  json spoilt = pack_2025_;
  spoilt["year"] = 2032;
  spoilt["II_brk2"]["value"]["single"] = 5;
  Write("user", "2032.json", spoilt.dump());
  Write("user", "notes.txt", "not a pack, not looked at");
  fs::create_directories(dir_ / "user" / "2033.json");  // a directory

  const TaxPacks found = LoadTaxPacks({user, kShippedPacks});
  ASSERT_EQ(found.packs.size(), 4u);
  EXPECT_EQ(found.packs[0].year, 2024);
  EXPECT_EQ(found.packs[3].year, 2030);
  ASSERT_EQ(found.problems.size(), 2u);
  EXPECT_EQ(found.problems[0].path, user + "/2031.json");
  EXPECT_EQ(found.problems[0].reason.rfind("not valid JSON: ", 0), 0u);
  EXPECT_EQ(PackProblemText(found.problems[1], true),
            "tax pack 2032.json skipped: II_brk2 (single) is not above "
            "II_brk1");
  EXPECT_EQ(PackProblemsLine(found),
            "tax pack 2031.json skipped: " + found.problems[0].reason +
                " (and 1 more)");
  EXPECT_EQ(PackProblemsLine(LoadTaxPacks({kShippedPacks})), "");
  EXPECT_EQ(PackProblemText(found.problems[1], false),
            "tax pack " + user +
                "/2032.json skipped: II_brk2 (single) is not above II_brk1");
}

TEST_F(TaxPacksTest, TheFirstDirectoryWinsAYear) {
  const std::string user = WritePack("user", "mine.json", 2025, "my own");
  const TaxPacks found = LoadTaxPacks({user, kShippedPacks});
  EXPECT_TRUE(found.problems.empty());
  ASSERT_EQ(found.packs.size(), 3u);
  ASSERT_NE(found.ForYear(2025), nullptr);
  EXPECT_EQ(found.ForYear(2025)->source, "my own");
  EXPECT_EQ(found.ForYear(2025)->path, user + "/mine.json");
}

TEST_F(TaxPacksTest, OnlyAWholeYearWithAPackPicksOne) {
  const TaxPacks found = LoadTaxPacks({kShippedPacks});
  for (double year : {2024.0, 2025.0, 2026.0}) {
    ASSERT_NE(found.ForYear(year), nullptr) << year;
    EXPECT_EQ(found.ForYear(year)->year, year);
  }
  for (double year :
       {0.0, 1991.0, 2023.0, 2027.0, 2025.5, -2025.0, 1e300, std::nan("")}) {
    EXPECT_EQ(found.ForYear(year), nullptr) << year;
  }
}

TEST_F(TaxPacksTest, AMissingDirectoryGivesNothingAnUnreadablePackOneLine) {
  const TaxPacks none = LoadTaxPacks({(dir_ / "nowhere").string()});
  EXPECT_TRUE(none.packs.empty());
  EXPECT_TRUE(none.problems.empty());
  // Far larger than any pack: not read at all.
  const std::string big = Write("big", "2030.json", std::string(2 << 20, ' '));
  const TaxPacks found = LoadTaxPacks({big});
  EXPECT_TRUE(found.packs.empty());
  ASSERT_EQ(found.problems.size(), 1u);
  EXPECT_EQ(PackProblemText(found.problems[0], true),
            "tax pack 2030.json skipped: too large");
}

TEST_F(TaxPacksTest, TheUserDirectoryIsSearchedFirst) {
  ::setenv(kTaxDirVariable, "/my/packs", 1);
  std::vector<std::string> dirs = TaxPackDirs();
  ::unsetenv(kTaxDirVariable);
  ASSERT_FALSE(dirs.empty());
  EXPECT_EQ(dirs[0], "/my/packs");
  for (std::size_t i = 1; i < dirs.size(); ++i) {
    EXPECT_TRUE(dirs[i].ends_with("/tax")) << dirs[i];
  }
  ::setenv(kTaxDirVariable, "", 1);
  dirs = TaxPackDirs();
  ::unsetenv(kTaxDirVariable);
  for (const std::string& d : dirs) EXPECT_NE(d, "");
}

}  // namespace
}  // namespace halvero
