#include "cli/settle_command.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <nlohmann/json.hpp>
#include <optional>
#include <sstream>
#include <string>
#include <vector>

#include "cli/command_line.h"
#include "cli/commands.h"
#include "console/files_test_support.h"
#include "files/additions_file.h"
#include "model/support_pack.h"
#include "reports/settlement_rows.h"

namespace halvero {
namespace {

namespace fs = std::filesystem;

const fs::path kData = fs::path(HALVERO_SOURCE_DATA_DIR);

class SettleCommandTest : public TempDirTest {
 protected:
  void SetUp() override {
    TempDirTest::SetUp();
    fs::copy_file(kData / "SAMPLE.ATT", dir_ / "SAMPLE.ATT");
    fs::copy_file(kData / "EXAMPLE.ATT", dir_ / "EXAMPLE.ATT");
    MakeFile("tulip.txt", "TuLiP\n");
    MakeFile("none.txt", "\n");
  }

  // Runs `halvero settle ARGS` as the command line does.
  int Settle(std::vector<const char*> args,
             std::optional<std::string> environment = std::nullopt) {
    args.insert(args.begin(), {"halvero", "settle"});
    out_.str("");
    err_.str("");
    return RunCommandLine(static_cast<int>(args.size()), args.data(), out_,
                          err_, environment,
                          [](const std::string&) { return 99; });
  }

  std::string Read(const std::string& name) {
    std::ifstream in(dir_ / name, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in),
                       std::istreambuf_iterator<char>());
  }

  std::ostringstream out_, err_;
};

// The SAMPLE case, worked out by hand from its rows.
TEST_F(SettleCommandTest, SampleFiguresAsJson) {
  ASSERT_EQ(Settle({"SAMPLE.ATT", "--format", "json"}, "TuLiP"), kExitOk)
      << err_.str();
  const nlohmann::json j = nlohmann::json::parse(out_.str());
  EXPECT_TRUE(j["target"].is_null());  // no --target: each case's own
  ASSERT_EQ(j["proposals"].size(), 1u);
  const nlohmann::json& p = j["proposals"][0];
  EXPECT_EQ(p["target"], 50.0);
  EXPECT_EQ(p["case"], "SAMPLE.ATT");
  EXPECT_DOUBLE_EQ(p["common"], 64500.00);
  EXPECT_DOUBLE_EQ(p["his"], 86180.00);
  EXPECT_DOUBLE_EQ(p["hers"], 18685.00);
  EXPECT_DOUBLE_EQ(p["total"], 169365.00);
  EXPECT_DOUBLE_EQ(p["his_gets"], 32250.00);
  EXPECT_DOUBLE_EQ(p["hers_gets"], 32250.00);
  EXPECT_DOUBLE_EQ(p["payment"], 33747.50);  // HIS pays HERS
  EXPECT_EQ(p["payer"], "HIS");
  EXPECT_DOUBLE_EQ(p["his_after"], 84682.50);
  EXPECT_DOUBLE_EQ(p["hers_after"], 84682.50);
  const nlohmann::json& his = p["monthly"]["his"];
  EXPECT_DOUBLE_EQ(his["income"], 5198.00);  // 4,950 + 210 + 38
  EXPECT_DOUBLE_EQ(his["alimony"], -500.00);
  EXPECT_DOUBLE_EQ(his["child_support"], -900.00);
  EXPECT_DOUBLE_EQ(his["taxes"], -820.00);  // 610 federal, 210 state
  EXPECT_DOUBLE_EQ(his["fica"], -394.74);
  EXPECT_DOUBLE_EQ(his["other_expenses"], -1528.00);
  EXPECT_DOUBLE_EQ(his["balance"], 1055.26);
  const nlohmann::json& hers = p["monthly"]["hers"];
  EXPECT_DOUBLE_EQ(hers["income"], 2542.00);
  EXPECT_DOUBLE_EQ(hers["alimony"], 500.00);
  EXPECT_DOUBLE_EQ(hers["child_support"], 900.00);
  EXPECT_DOUBLE_EQ(hers["taxes"], -355.00);
  EXPECT_DOUBLE_EQ(hers["fica"], -192.78);
  EXPECT_DOUBLE_EQ(hers["other_expenses"], -2450.00);
  EXPECT_DOUBLE_EQ(hers["balance"], 944.22);
  EXPECT_DOUBLE_EQ(p["monthly"]["children"], 1489.00);
  // 500 + (1,055.26 - 944.22) / 2
  EXPECT_DOUBLE_EQ(p["balancing_alimony"], 555.52);
}

// JSON and CSV walk the one list of figures: each named figure is in both,
// JSON under its dotted path, CSV on its row, with the proposal's value.
TEST_F(SettleCommandTest, EveryFigureOfTheListReachesJsonAndCsv) {
  ASSERT_EQ(Settle({"SAMPLE.ATT", "--format", "json"}, "TuLiP"), kExitOk);
  const nlohmann::json p = nlohmann::json::parse(out_.str())["proposals"][0];
  ASSERT_EQ(Settle({"SAMPLE.ATT", "--format", "csv"}, "TuLiP"), kExitOk);
  const std::string csv = out_.str();
  CaseFile stored, recomputed;
  std::string err;
  ASSERT_TRUE(LoadCase((dir_ / "SAMPLE.ATT").string(), "TuLiP", &stored,
                       &recomputed, &err))
      << err;
  const Settlement s = halvero::Settle(recomputed, 50);
  int named = 0;
  for (const SettlementRow& row : SettlementRows()) {
    if (row.name.empty()) continue;
    ++named;
    std::string pointer = "/" + row.name;
    std::replace(pointer.begin(), pointer.end(), '.', '/');
    const nlohmann::json& value = p.at(nlohmann::json::json_pointer(pointer));
    const std::string label = "\r\n" + SettlementCsvLabel(row) + ",";
    const std::size_t at = csv.find(label);
    ASSERT_NE(at, std::string::npos) << label;
    const std::string cell = csv.substr(
        at + label.size(), csv.find('\r', at + 2) - at - label.size());
    if (row.amount) {
      EXPECT_DOUBLE_EQ(value.get<double>(), row.amount(s)) << row.name;
      EXPECT_DOUBLE_EQ(std::stod(cell), row.amount(s)) << row.name;
    } else {
      EXPECT_EQ(value, "HIS");
      EXPECT_EQ(cell, "HIS");
    }
  }
  EXPECT_GE(named, 25);
}

TEST_F(SettleCommandTest, OneColumnPerFileWithItsOwnCodeword) {
  ASSERT_EQ(
      Settle({"SAMPLE.ATT", "EXAMPLE.ATT", "--target", "60", "-o", "out.json",
              "--codeword-file", "tulip.txt", "--codeword-file", "none.txt"}),
      kExitOk)
      << err_.str();
  EXPECT_EQ(out_.str(), "");
  const nlohmann::json j = nlohmann::json::parse(Read("out.json"));
  EXPECT_EQ(j["target"], 60.0);
  ASSERT_EQ(j["proposals"].size(), 2u);
  EXPECT_EQ(j["proposals"][0]["case"], "SAMPLE.ATT");
  // 0.4 x 86,180 - 0.6 x 18,685
  EXPECT_DOUBLE_EQ(j["proposals"][0]["payment"], 23261.00);
  EXPECT_EQ(j["proposals"][1]["case"], "EXAMPLE.ATT");
  // EXAMPLE: His 26,970, Hers 14,950: 0.4 x 26,970 - 0.6 x 14,950
  EXPECT_DOUBLE_EQ(j["proposals"][1]["payment"], 1818.00);
}

// EXAMPLE with HIS's target share 100 in its case details: HIS holds the
// whole, so HERS pays him her own 14,950; the payment is positive beside its
// payer, and --target still overrides the case's share.
TEST_F(SettleCommandTest, EachCaseAtItsOwnShareThePaymentPositive) {
  CaseAdditions a;
  a.target_share = 100;
  MakeFile("EXAMPLE.ATX", AdditionsFileText(a, Read("EXAMPLE.ATT")));
  ASSERT_EQ(
      Settle({"EXAMPLE.ATT", "SAMPLE.ATT", "--format", "json",
              "--codeword-file", "none.txt", "--codeword-file", "tulip.txt"}),
      kExitOk)
      << err_.str();
  nlohmann::json j = nlohmann::json::parse(out_.str());
  const nlohmann::json& p = j["proposals"][0];
  EXPECT_EQ(p["target"], 100.0);
  EXPECT_DOUBLE_EQ(p["payment"], 14950.00);
  EXPECT_EQ(p["payer"], "HERS");
  EXPECT_DOUBLE_EQ(p["payment_his_to_hers"], -14950.00);
  EXPECT_EQ(j["proposals"][1]["target"], 50.0);
  ASSERT_EQ(Settle({"EXAMPLE.ATT", "--target", "0", "--format", "csv",
                    "--codeword-file", "none.txt"}),
            kExitOk);
  // At 0 HIS pays HERS all of his own 26,970.
  EXPECT_NE(out_.str().find("\r\npayment,26970.00\r\npayer,HIS\r\n"
                            "payment_his_to_hers,26970.00\r\n"),
            std::string::npos)
      << out_.str();
  ASSERT_EQ(
      Settle({"EXAMPLE.ATT", "--format", "csv", "--codeword-file", "none.txt"}),
      kExitOk);
  EXPECT_NE(out_.str().find("\r\npayment,14950.00\r\npayer,HERS\r\n"
                            "payment_his_to_hers,-14950.00\r\n"),
            std::string::npos)
      << out_.str();
}

TEST_F(SettleCommandTest, TextIsThePrintedPage) {
  ASSERT_EQ(Settle({"SAMPLE.ATT", "SAMPLE.ATT"}, "TuLiP"), kExitOk)
      << err_.str();
  const std::string text = out_.str();
  EXPECT_NE(text.find("HALVERO Settlement - Who Pays Whom\n"),
            std::string::npos);
  EXPECT_NE(text.find("         SAMPLE         SAMPLE\n"), std::string::npos);
  EXPECT_NE(text.find("  SAMPLE: HIS pays HERS 33,747.50\n"),
            std::string::npos);
  EXPECT_EQ(text.find('\r'), std::string::npos);
  EXPECT_EQ(text.back(), '\n');
  EXPECT_NE(text.find("\f\n"), std::string::npos);

  ASSERT_EQ(Settle({"SAMPLE.ATT", "-o", "page.pdf"}, "TuLiP"), kExitOk)
      << err_.str();
  EXPECT_EQ(Read("page.pdf").rfind("%PDF-", 0), 0u);
  ASSERT_EQ(Settle({"SAMPLE.ATT", "-o", "page.txt"}, "TuLiP"), kExitOk);
  EXPECT_NE(Read("page.txt").find("HIS pays HERS 33,747.50"),
            std::string::npos);
}

TEST_F(SettleCommandTest, CsvHasARowPerFigure) {
  // The option takes one file and leaves the case files to the command.
  ASSERT_EQ(
      Settle({"--codeword-file", "tulip.txt", "SAMPLE.ATT", "-o", "s.csv"}),
      kExitOk)
      << err_.str();
  const std::string csv = Read("s.csv");
  EXPECT_EQ(csv.rfind("figure,SAMPLE.ATT\r\ntarget,50.00\r\n", 0), 0u) << csv;
  EXPECT_NE(csv.find("\r\npayment,33747.50\r\npayer,HIS\r\n"),
            std::string::npos);
  EXPECT_NE(csv.find("\r\nhers_balance,944.22\r\n"), std::string::npos);
  EXPECT_NE(csv.find("\r\nbalancing_alimony,555.52\r\n"), std::string::npos);
  // No state in its details: the guideline's rows are there, empty.
  EXPECT_NE(csv.find("\r\nguideline_state,\r\n"), std::string::npos);
  EXPECT_TRUE(csv.ends_with("\r\nguideline_child_support_monthly,\r\n"));
}

// A bad support pack is named by a run that needs the guidelines, and only
// by one: a case whose details name no state never reads the packs.
TEST_F(SettleCommandTest, SupportPacksAreReadOnlyForACaseWithAState) {
  MakeDir("packs");
  MakeFile("packs/NY.json", "{ not a pack");
  ::setenv(kSupportDirVariable, (dir_ / "packs").c_str(), 1);
  EXPECT_EQ(Settle({"SAMPLE.ATT", "--format", "csv"}, "TuLiP"), kExitOk);
  EXPECT_EQ(err_.str(), "");
  CaseAdditions a;
  a.state = "MD";
  EXPECT_TRUE(
      WriteCaseWithAdditions("MD.ATT", Read("SAMPLE.ATT"), a, false).ok());
  EXPECT_EQ(Settle({"MD.ATT", "--format", "csv"}, "TuLiP"), kExitOk);
  ::unsetenv(kSupportDirVariable);
  EXPECT_NE(err_.str().find("NY.json"), std::string::npos) << err_.str();
  EXPECT_NE(out_.str().find("\r\nguideline_state,MD\r\n"), std::string::npos);
}

// Case names are outside text: in CSV never a formula nor a control code,
// and a name that is not UTF-8 (Latin-1) still gives JSON.
TEST_F(SettleCommandTest, CaseNamesAreGuardedInCsvAndJson) {
  for (const char* name : {"=1+2.ATT", "@SUM(A1).ATT", "-1+1.ATT",
                           "\x1b]0;PWN\a.ATT", "lat\xe9.ATT"}) {
    SCOPED_TRACE(name);
    fs::copy_file(dir_ / "EXAMPLE.ATT", dir_ / name,
                  fs::copy_options::overwrite_existing);
    ASSERT_EQ(Settle({name, "--format", "csv", "--codeword-file", "none.txt"}),
              kExitOk)
        << err_.str();
    const std::string header = out_.str().substr(0, out_.str().find("\r\n"));
    EXPECT_EQ(header.find('\x1b'), std::string::npos) << header;
    const char first = header[std::string("figure,").size()];
    EXPECT_TRUE(first != '=' && first != '@' && first != '-' && first != '+')
        << header;
    ASSERT_EQ(Settle({name, "--format", "json", "--codeword-file", "none.txt"}),
              kExitOk)
        << err_.str();
    EXPECT_TRUE(nlohmann::json::accept(out_.str())) << out_.str();
  }
}

TEST_F(SettleCommandTest, RefusesWithTheOtherCommandsStatuses) {
  const struct {
    std::vector<const char*> args;
    int status;
    const char* message;
  } cases[] = {
      {{"SAMPLE.ATT", "--target", "101"}, kExitUsage, "--target"},
      {{"SAMPLE.ATT", "--target", "12.345"}, kExitUsage, "--target"},
      {{"SAMPLE.ATT", "-o", "s.doc"}, kExitUsage, "s.doc: a settlement"},
      {{"SAMPLE.ATT", "--format", "json", "-o", "s.pdf"},
       kExitUsage,
       "s.pdf: the name does not fit --format json"},
      {{"SAMPLE.ATT", "EXAMPLE.ATT", "SAMPLE.ATT", "--codeword-file",
        "tulip.txt", "--codeword-file", "none.txt"},
       kExitUsage,
       "one --codeword-file for every case file"},
      {{"SAMPLE.ATT", "EXAMPLE.ATT"},
       kExitFailed,
       "EXAMPLE.ATT: wrong codeword"},
      {{"SAMPLE.ATT", "GONE.ATT"}, kExitFailed, "GONE.ATT: no such file"},
      {{}, kExitUsage, "cases"},
  };
  for (const auto& k : cases) {
    SCOPED_TRACE(k.message);
    EXPECT_EQ(Settle(k.args, "TuLiP"), k.status);
    EXPECT_NE(err_.str().find(k.message), std::string::npos) << err_.str();
    EXPECT_EQ(out_.str(), "");
  }
  EXPECT_FALSE(fs::exists(dir_ / "s.pdf"));
}

}  // namespace
}  // namespace halvero
