#include "model/support_pack.h"

#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <nlohmann/json.hpp>

namespace halvero {
namespace {

namespace fs = std::filesystem;

// A small pack of the maintenance family; `rules` replaces its rules.
std::string PackText(const std::string& rules) {
  return R"j({"state": "IL", "family": "maintenance", "name": "test",
             "source": "750 ILCS 5/504(b-1)", "rules": {)j" +
         rules + "}}";
}

const std::string kLimit =
    R"("income_limit": [{"effective": {"from": "2019-01-01", "to": null},
        "value": 500000, "source": "s"}])";
const std::string kRates =
    R"("maintenance_rates": [{"effective": {"from": null, "to": null},
        "value": [[1, 3], 0.25], "source": "s"}])";
const std::string kShare =
    R"("maintenance_combined_share": [{"effective": {"from": null,
        "to": null}, "value": 0.4, "source": "s"}])";
const std::string kFactors =
    R"("duration_factors": [{"effective": {"from": null, "to": null},
        "value": [[5, 0.2], [6, 0.24]], "source": "s"}])";

std::string Good() {
  return PackText(kLimit + "," + kRates + "," + kShare + "," + kFactors);
}

std::string Replace(std::string text, const std::string& from,
                    const std::string& to) {
  const std::size_t at = text.find(from);
  EXPECT_NE(at, std::string::npos) << from;
  if (at != std::string::npos) text.replace(at, from.size(), to);
  return text;
}

TEST(SupportPack, ReadsFiguresExactly) {
  SupportPack p;
  std::string err;
  ASSERT_TRUE(ReadSupportPack(Good(), &p, &err)) << err;
  EXPECT_EQ(p.family, SupportFamily::kMaintenance);
  const SupportDate d = *ParseSupportDate("2020-01-01");
  EXPECT_EQ(p.At("income_limit", d)->Scalar().num, 50000000);  // cents
  const Figure third = p.At("maintenance_rates", d)->List()[0];
  EXPECT_EQ(third.num, 1);
  EXPECT_EQ(third.den, 3);
  EXPECT_EQ(p.At("maintenance_rates", d)->List()[1].num, 250000);
  EXPECT_EQ(p.At("income_limit", *ParseSupportDate("2018-12-31")), nullptr);
}

TEST(SupportPack, EachFaultIsOneLineNamingIt) {
  const std::string good = Good();
  struct Bad {
    std::string text;
    const char* reason;
  };
  const Bad cases[] = {
      {"{", "not valid JSON"},
      {"[]", "no JSON object"},
      {Replace(good, "\"IL\"", "\"il\""), "state"},
      {Replace(good, "\"maintenance\", \"name\"", "\"other\", \"name\""),
       "family"},
      {Replace(good, "\"source\": \"750", "\"sauce\": \"750"), "source"},
      {PackText(kLimit + "," + kRates + "," + kShare), "duration_factors"},
      {PackText(kLimit + "," + kRates + "," + kShare + "," + kFactors +
                R"(, "extra": [])"),
       "extra"},
      {Replace(good, "2019-01-01", "2019-02-30"), "not a date"},
      {Replace(good, "\"from\": \"2019-01-01\", \"to\": null",
               "\"from\": \"2019-01-01\", \"to\": \"2018-01-01\""),
       "after"},
      {Replace(good, "500000", "-1"), "out of range"},
      {Replace(good, "500000", "1e400"), "not valid JSON"},
      {Replace(good, "500000", "\"500000\""), "not a number"},
      {Replace(good, "0.4,", "1.5,"), "share"},
      {Replace(good, "[[1, 3], 0.25]", "[[3, 1], 0.25]"), "fraction"},
      {Replace(good, "[[1, 3], 0.25]", "[0.25]"), "must hold 2"},
      {Replace(good, "[[5, 0.2], [6, 0.24]]", "[[6, 0.2], [5, 0.24]]"),
       "does not rise"},
      {Replace(good, "[[5, 0.2], [6, 0.24]]", "[[null, 0.2], [6, 0.24]]"),
       "not a number"},
      {Replace(good, kLimit,
               R"("income_limit": [{"effective": {"from": null, "to": null},
                  "value": 1, "source": "s"}, {"effective": {"from":
                  "2019-01-01", "to": null}, "value": 2, "source": "s"}])"),
       "same day"},
  };
  for (const auto& c : cases) {
    SupportPack p;
    std::string err;
    EXPECT_FALSE(ReadSupportPack(c.text, &p, &err)) << c.reason;
    EXPECT_NE(err.find(c.reason), std::string::npos) << err;
    EXPECT_EQ(err.find('\n'), std::string::npos) << err;
  }
}

// California's figures must stay a share of the income at every income and
// its multipliers rise from 1: an edited pack that breaks either is refused
// rather than giving support of many times the parents' income.
TEST(SupportPack, CaliforniaFiguresHoldTogether) {
  std::ifstream in(std::string(HALVERO_SOURCE_DATA_DIR) + "/support/CA.json");
  const nlohmann::json shipped = nlohmann::json::parse(in);
  SupportPack p;
  std::string err;
  ASSERT_TRUE(ReadSupportPack(shipped.dump(), &p, &err)) << err;
  const struct {
    const char* name;
    const char* rule;
    nlohmann::json value;
    const char* reason;
  } cases[] = {
      {"a fraction of the income itself",
       "fraction_table",
       {{nullptr, 0, 1, 0}},
       "may not grow"},
      {"passes 1 at the row's top",
       "fraction_table",
       {{1000, 0.5, 1000, 0}, {nullptr, 0.12, 0, 800}},
       "passes 1"},
      {"passes 1 at its lowest income",
       "fraction_table",
       {{1000, 0.2, 0, 900}, {nullptr, 0.12, 0, 800}},
       "passes 1"},
      {"no row for the highest incomes",
       "fraction_table",
       {{1000, 0.2, 16000, 0}},
       "open above"},
      {"multiplier of a million",
       "children_multipliers",
       {1, 1.6, 1000000},
       "multipliers"},
      {"fewer for more children",
       "children_multipliers",
       {1, 1.6, 1.5},
       "multipliers"},
      {"not 1 for one child", "children_multipliers", {2, 2.6}, "multipliers"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    nlohmann::json edited = shipped;
    for (auto& entry : edited["rules"][c.rule]) entry["value"] = c.value;
    EXPECT_FALSE(ReadSupportPack(edited.dump(), &p, &err));
    EXPECT_NE(err.find(c.reason), std::string::npos) << err;
  }
}

TEST(SupportPacks, ABadPackIsSkippedWithOneLineAndTheOthersLoad) {
  const fs::path dir =
      fs::temp_directory_path() / ("support_packs_" + std::to_string(getpid()));
  fs::create_directories(dir / "DIR.json");
  std::ofstream(dir / "IL.json") << Good();
  std::ofstream(dir / "XX.json") << "{\"state\": \"XX\"}";
  ASSERT_EQ(mkfifo((dir / "FIFO.json").c_str(), 0600), 0);
  const SupportPacks packs = LoadSupportPacks({dir.string()});
  EXPECT_NE(packs.ForState("IL"), nullptr);
  // A directory or a FIFO named *.json is named but never opened; XX is no
  // pack. In the order of their names.
  ASSERT_EQ(packs.problems.size(), 3u);
  EXPECT_EQ(packs.problems[0].path, (dir / "DIR.json").string());
  EXPECT_EQ(packs.problems[0].reason, "a directory, not a file");
  EXPECT_EQ(packs.problems[1].path, (dir / "FIFO.json").string());
  EXPECT_EQ(packs.problems[1].reason, "a FIFO, not a file");
  EXPECT_NE(packs.problems[2].path.find("XX.json"), std::string::npos);
  for (const PackProblem& problem : packs.problems) {
    EXPECT_EQ(SupportPackProblemText(problem).find('\n'), std::string::npos);
  }
  fs::remove_all(dir);
}

TEST(SupportDate, OnlyRealDays) {
  for (const char* bad : {"2025-02-29", "2025-13-01", "2025-1-01", "1899-12-31",
                          "2025-06-01x", "", "20250601"}) {
    EXPECT_FALSE(ParseSupportDate(bad)) << bad;
  }
  EXPECT_TRUE(ParseSupportDate("2024-02-29"));
  EXPECT_EQ(DaysBetween(*ParseSupportDate("2024-02-28"),
                        *ParseSupportDate("2024-03-01")),
            2);
}

}  // namespace
}  // namespace halvero
