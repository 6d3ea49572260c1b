#include "cli/commands.h"

#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <limits>
#include <map>
#include <nlohmann/json.hpp>
#include <regex>
#include <sstream>
#include <string>
#include <vector>

#include "cli/case_csv.h"
#include "cli/case_json.h"
#include "cli/command_line.h"
#include "console/files_test_support.h"
#include "files/additions_file.h"
#include "files/case_file_io.h"
#include "model/money.h"
#include "model/retrieved_case.h"
#include "reports/report_test_support.h"

namespace halvero {
namespace {

namespace fs = std::filesystem;

std::string ReadBytes(const fs::path& p) {
  std::ifstream in(p, std::ios::binary);
  return std::string(std::istreambuf_iterator<char>(in),
                     std::istreambuf_iterator<char>());
}

std::string Padded(std::string s) {
  s.resize(kLabelBytes, ' ');
  return s;
}

// A case holding every kind of value the program writes into a case file:
// full and empty rows, 20 WORK lines, a WORK line whose Monthly is 0 inside
// the count (an Annual of 0.01 on the screen), labels with code-page-437
// glyphs, control-code glyphs, code 255, a NUL and leading blanks, DATA
// amounts carried back from their WORK lines that are not whole cents (one
// of them an expense, made negative), mirrored alimony, a fractional filing
// status, a tax year, tax tables never loaded.
CaseFile EveryKindOfValue() {
  CaseFile c;
  PutRowLabels(c);
  for (int line = 1; line <= 20; ++line) {
    c.children_table(3, kMonthly, line) = RoundToCents(line * 1.01);
    c.children_labels(3, line) = Padded("Line " + std::to_string(line));
  }
  c.children_work_lines(3) = 20;
  c.children_table(3, kMonthly, kDataLine) =
      SumOfWorkLines([&](int l) { return c.children_table(3, kMonthly, l); });
  c.children_table(5, kMonthly, 1) = 12.5;
  c.children_table(5, kMonthly, 2) = 0;  // shown as Annual 0.01
  c.children_labels(5, 1) = Padded("Caf\x82 \x01\x1f\x7f \xe1\xfe");
  c.children_labels(5, 2) = Padded(std::string("  nul\0 and\xff", 12));
  c.children_work_lines(5) = 2;
  c.children_table(5, kMonthly, kDataLine) = 20.75;  // typed over the sum
  c.children_table(1, kMonthly, kDataLine) = 250.1;
  c.assets_table(8, kCommon, kDataLine) = -123456.78;
  c.assets_table(1, kHersOwner, 1) = 99999999.99;
  c.assets_table(1, kHersOwner, kDataLine) = 99999999.99;
  c.assets_labels(1, 1) = Padded("A label exactly thirty chars!!");
  c.assets_work_lines(1) = 1;
  c.financials_table(2, kHis, kMonthly, kDataLine) = 500;
  c.financials_table(2, kHers, kMonthly, kDataLine) = -500;
  c.financials_table(20, kHers, kMonthly, 1) = 0.1;
  c.financials_table(20, kHers, kMonthly, 2) = 0.2;
  c.financials_table(20, kHers, kMonthly, 3) = 7.07;
  c.financials_labels(20, 3) = Padded("\"quoted\", with comma");
  c.financials_work_lines(20) = 3;
  c.financials_table(20, kHers, kMonthly, kDataLine) = -SumOfWorkLines(
      [&](int l) { return c.financials_table(20, kHers, kMonthly, l); });
  c.deductions_table(1, kHis) = 1991;
  c.deductions_table(2, kHis) = 4.5;
  c.deductions_table(2, kHers) = 2;
  c.deductions_table(19, kHers) = 1234.56;
  c.tax_rate_table(6, 3) = 4.25;
  c.tax_rate_table(15, 2) = 1800;
  c.TablesLoadedFlag() = 0;
  return c;
}

class CommandsTest : public TempDirTest {
 protected:
  int Export(const std::string& case_path, const std::string& output,
             const std::string& format = "", const char* codeword = "TuLiP") {
    ExportOptions o;
    o.case_path = case_path;
    o.output = output;
    o.format = format;
    return RunExport(o, Io(codeword));
  }
  int Import(const std::string& json, const std::string& output,
             const char* codeword = "TuLiP", bool force = false) {
    ImportOptions o;
    o.input_path = json;
    o.output = output;
    o.force = force;
    return RunImport(o, Io(codeword));
  }
  CommandIo& Io(const char* codeword) {
    out_.str("");
    err_.str("");
    io_.emplace(CommandIo{out_, err_, std::nullopt});
    if (codeword != nullptr) io_->environment_codeword = codeword;
    return *io_;
  }
  // The names in the directory, so a test can see that nothing was left.
  std::vector<std::string> Names(const fs::path& dir) {
    std::vector<std::string> names;
    for (const auto& e : fs::directory_iterator(dir)) {
      names.push_back(e.path().filename().string());
    }
    std::sort(names.begin(), names.end());
    return names;
  }

  std::ostringstream out_, err_;
  std::optional<CommandIo> io_;
};

const fs::path kSample = fs::path(HALVERO_SOURCE_DATA_DIR) / "SAMPLE.ATT";

TEST_F(CommandsTest, ExportThenImportGivesTheSameFile) {
  MakeFile("FULL.ATT", WriteCaseFile("TuLiP", EveryKindOfValue()));
  fs::copy_file(kSample, dir_ / "DEMO.ATT");
  for (const std::string name : {"DEMO.ATT", "FULL.ATT"}) {
    SCOPED_TRACE(name);
    ASSERT_EQ(Export(name, "case.json"), kExitOk) << err_.str();
    ASSERT_EQ(Import("case.json", "BACK.ATT", "TuLiP", true), kExitOk)
        << err_.str();
    EXPECT_TRUE(ReadBytes(dir_ / "BACK.ATT") == ReadBytes(dir_ / name));
    EXPECT_EQ(err_.str(), "");
  }
}

// The CSV a spreadsheet user edits comes back as the same case file, a
// label's NUL too.
TEST_F(CommandsTest, CsvExportThenImportGivesTheSameFile) {
  CaseFile full = EveryKindOfValue();
  MakeFile("FULL.ATT", WriteCaseFile("TuLiP", full));
  CaseFile loaded = full;
  loaded.TablesLoadedFlag() = 1;
  MakeFile("LOADED.ATT", WriteCaseFile("TuLiP", loaded));
  fs::copy_file(kSample, dir_ / "DEMO.ATT");
  for (const std::string name : {"DEMO.ATT", "FULL.ATT", "LOADED.ATT"}) {
    SCOPED_TRACE(name);
    ASSERT_EQ(Export(name, "case.csv"), kExitOk) << err_.str();
    ASSERT_EQ(Import("case.csv", "BACK.ATT", "TuLiP", true), kExitOk)
        << err_.str();
    EXPECT_TRUE(ReadBytes(dir_ / "BACK.ATT") == ReadBytes(dir_ / name));
    EXPECT_EQ(err_.str(), "");
  }
}

// Amounts are written to the cent, totals included: no carried-back sum's
// last bits (-7364.760000000009) in either format.
TEST_F(CommandsTest, ExportsAmountsRoundedToTheCent) {
  MakeFile("FULL.ATT", WriteCaseFile("TuLiP", EveryKindOfValue()));
  fs::copy_file(kSample, dir_ / "DEMO.ATT");
  const std::regex long_decimals("[0-9]\\.[0-9]{3,}");
  for (const std::string name : {"DEMO.ATT", "FULL.ATT"}) {
    for (const std::string format : {"csv", "json"}) {
      SCOPED_TRACE(name + " " + format);
      ASSERT_EQ(Export(name, "", format), kExitOk) << err_.str();
      const std::string text = out_.str();
      std::smatch m;
      EXPECT_FALSE(std::regex_search(text, m, long_decimals)) << m.str();
    }
  }
  ASSERT_EQ(Export("FULL.ATT", "", "json"), kExitOk);
  const nlohmann::json j = nlohmann::json::parse(out_.str());
  EXPECT_EQ(j["children"][2]["monthly"], 212.1);
  EXPECT_EQ(j["financials"][19]["hers_monthly"], -7.37);
}

// Each bad cell of a CSV is named by its section, row and column and the
// line it is on; then no case file is written.
TEST_F(CommandsTest, CsvImportRefusesBadCellsByWhereTheyAre) {
  MakeFile("FULL.ATT", WriteCaseFile("TuLiP", EveryKindOfValue()));
  ASSERT_EQ(Export("FULL.ATT", "good.csv"), kExitOk) << err_.str();
  std::vector<std::string> good;
  {
    const std::string text = ReadBytes(dir_ / "good.csv");
    for (std::size_t at = 0; at < text.size();) {
      const std::size_t end = text.find("\r\n", at);
      good.push_back(text.substr(at, end - at));
      at = end + 2;
    }
  }
  struct Case {
    const char* line_start;  // the first line that starts so is changed:
    int cell;                // this cell of it, or the whole line for -1
    std::string value;
    const char* message;  // "@" stands for that line's number
  };
  const Case cases[] = {
      {"children,Food,", 3, "1.2.3",
       "children, row 1, column monthly (line @): not an amount"},
      {"children,Food,", 2, "3001.21",
       "children, row 1, column annual (line @): annual and monthly "
       "disagree (monthly x 12 is 3001.20)"},
      {"children,Housing,", 1, "Garden",
       "children, row 2, column label (line @): must be Housing"},
      {"assets,Real Estate,", 2, "1000000000000",
       "assets, row 1, column common (line @): outside the program's range"},
      {"children work: 3 Clothes,", 1, std::string(31, 'x'),
       "children work: 3 Clothes, row 1, column label (line @): more than "
       "30 characters"},
      {"children work: 5 School", 1, "snow \xe2\x98\x83",
       "children work: 5 School Expenses, row 1, column label (line @): a "
       "character outside code page 437"},
      {"financials,Alimony,", 3, "400.00",
       "financials, row 2, column his annual (line @): annual and monthly "
       "disagree (monthly x 12 is 4800.00)"},
      {"deductions,Filing status,", 2, "5",
       "deductions, row 2, column his (line @): not a filing status"},
      {"deductions,Tax year,", 2, "19911",
       "deductions, row 1, column his (line @): not a tax year"},
      {"tax tables,FEDERAL Deduction per Dependent,", 2, "1",
       "tax tables, row 5, column lowest rate (line @): this row holds only "
       "a lowest limit"},
      {"tax tables loaded,", 1, "maybe",
       "tax tables loaded, row 1, column loaded (line @): not yes or no"},
      {"tax tables loaded,", 0, "tax tables unloaded",
       "line @: unknown section tax tables unloaded"},
      {"section,label,common", -1, "section,label,common,his",
       "line @: section assets: the header row must be "
       "section,label,common,his,hers"},
      {"children,Food,", -1, "children,\"Food,3001.20,250.10",
       "line @: a quoted cell is never closed"},
      // Memory in proportion to a case, whatever the file: a row of
      // endless commas is refused, not split.
      {"children,Food,", -1, "children,Food" + std::string(70, ','),
       "line @: more cells in a row than any section has"},
  };
  for (const Case& k : cases) {
    SCOPED_TRACE(k.line_start);
    std::vector<std::string> lines = good;
    std::size_t at = 0;
    while (at < lines.size() && !lines[at].starts_with(k.line_start)) ++at;
    ASSERT_LT(at, lines.size());
    if (k.cell < 0) {
      lines[at] = k.value;
    } else {
      std::vector<std::string> cells;
      for (std::size_t from = 0;;) {
        const std::size_t comma = lines[at].find(',', from);
        cells.push_back(lines[at].substr(from, comma - from));
        if (comma == std::string::npos) break;
        from = comma + 1;
      }
      cells[static_cast<std::size_t>(k.cell)] = k.value;
      lines[at].clear();
      for (const std::string& c : cells) lines[at] += c + ",";
      lines[at].pop_back();
    }
    std::string text;
    for (const std::string& l : lines) text += l + "\r\n";
    MakeFile("bad.csv", text);
    std::string message = k.message;
    message.replace(message.find('@'), 1, std::to_string(at + 1));
    EXPECT_EQ(Import("bad.csv", "OUT.ATT"), kExitFailed);
    EXPECT_EQ(err_.str().find("halvero: bad.csv: " + message), 0u)
        << err_.str();
    EXPECT_FALSE(fs::exists(dir_ / "OUT.ATT"));
  }
  // Endless rows: refused at the first one past what any case has, and a
  // file past 1 MiB before it is read at all.
  std::string rows;
  for (std::size_t i = 0; i <= kMaxCsvRows; ++i) rows += "children,x\r\n";
  MakeFile("rows.csv", rows);
  EXPECT_EQ(Import("rows.csv", "OUT.ATT"), kExitFailed);
  EXPECT_NE(err_.str().find("halvero: rows.csv: line 10001: more rows than "
                            "any case has"),
            std::string::npos)
      << err_.str();
  MakeFile("huge.csv", std::string((1 << 20) + 1, ' '));
  EXPECT_EQ(Import("huge.csv", "OUT.ATT"), kExitFailed);
  EXPECT_NE(err_.str().find("halvero: huge.csv: too large for a case"),
            std::string::npos)
      << err_.str();
  EXPECT_FALSE(fs::exists(dir_ / "OUT.ATT"));
}

// Both importers refuse Alimony or Child Support whose HIS is not minus
// HERS, naming the row.
TEST_F(CommandsTest, ImportsRefuseMirroredRowsThatDisagree) {
  CaseFile c = EveryKindOfValue();
  c.financials_table(3, kHis, kMonthly, kDataLine) = 150;
  c.financials_table(3, kHers, kMonthly, kDataLine) = 150;
  MakeFile("ODD.ATT", WriteCaseFile("TuLiP", c));
  ASSERT_EQ(Export("ODD.ATT", "odd.csv"), kExitOk) << err_.str();
  ASSERT_EQ(Export("ODD.ATT", "odd.json"), kExitOk) << err_.str();
  EXPECT_EQ(Import("odd.csv", "OUT.ATT"), kExitFailed);
  EXPECT_NE(err_.str().find("halvero: odd.csv: financials, row 3 (line "),
            std::string::npos)
      << err_.str();
  EXPECT_NE(err_.str().find("): Child Support: his must be minus hers"),
            std::string::npos)
      << err_.str();
  EXPECT_EQ(Import("odd.json", "OUT.ATT"), kExitFailed);
  EXPECT_EQ(err_.str(),
            "halvero: odd.json: /financials/2 (Child Support): his_monthly "
            "must be minus hers_monthly, as the FINANCIALS screen keeps "
            "them\n");
  EXPECT_FALSE(fs::exists(dir_ / "OUT.ATT"));
}

// As a spreadsheet saves the CSV again: a byte-order mark, LF line ends,
// every row padded to the widest, one figure changed and its other period
// left empty to be worked out.
TEST_F(CommandsTest, CsvFromASpreadsheetWithAFigureChanged) {
  fs::copy_file(kSample, dir_ / "DEMO.ATT");
  ASSERT_EQ(Export("DEMO.ATT", "demo.csv"), kExitOk) << err_.str();
  const std::string text = ReadBytes(dir_ / "demo.csv");
  std::string saved = "\xef\xbb\xbf";
  for (std::size_t at = 0; at < text.size();) {
    const std::size_t end = text.find("\r\n", at);
    std::string line = text.substr(at, end - at);
    at = end + 2;
    if (line.starts_with("children,Clothes,")) line = "children,Clothes,,75.25";
    if (line.starts_with("financials,Telephone,")) {
      line = "financials,Telephone,-1200.00,,-600,";
    }
    const auto commas = std::count(line.begin(), line.end(), ',');
    saved += line + std::string(static_cast<std::size_t>(
                                    std::max<std::ptrdiff_t>(0, 7 - commas)),
                                ',');
    saved += "\n";
  }
  MakeFile("edited.csv", saved);
  ASSERT_EQ(Import("edited.csv", "EDITED.ATT"), kExitOk) << err_.str();
  std::string err;
  CaseFile stored, recomputed, sample_stored, sample_recomputed;
  ASSERT_TRUE(LoadCase("EDITED.ATT", "TuLiP", &stored, &recomputed, &err))
      << err;
  ASSERT_TRUE(LoadCase(kSample.string(), "TuLiP", &sample_stored,
                       &sample_recomputed, &err));
  EXPECT_EQ(stored.children_table(3, kMonthly, kDataLine), 75.25);
  EXPECT_EQ(stored.financials_table(9, kHis, kMonthly, kDataLine), -100);
  EXPECT_EQ(stored.financials_table(9, kHers, kMonthly, kDataLine), -50);
  stored.children_table(3, kMonthly, kDataLine) =
      sample_stored.children_table(3, kMonthly, kDataLine);
  stored.financials_table(9, kHis, kMonthly, kDataLine) =
      sample_stored.financials_table(9, kHis, kMonthly, kDataLine);
  stored.financials_table(9, kHers, kMonthly, kDataLine) =
      sample_stored.financials_table(9, kHers, kMonthly, kDataLine);
  EXPECT_EQ(WriteCaseFile("x", stored), WriteCaseFile("x", sample_stored));
}

// Under the usual umask 022, every file the commands write is the user's
// alone: exports, imported case files and their backups, reports.
TEST_F(CommandsTest, WrittenFilesArePrivate) {
  const mode_t old_mask = ::umask(022);
  fs::copy_file(kSample, dir_ / "CASE.ATT");
  ASSERT_EQ(Export("CASE.ATT", "case.csv"), kExitOk) << err_.str();
  ASSERT_EQ(Export("CASE.ATT", "case.json"), kExitOk) << err_.str();
  ASSERT_EQ(Import("case.csv", "MINE.ATT"), kExitOk) << err_.str();
  ASSERT_EQ(Import("case.json", "MINE.ATT", "TuLiP", true), kExitOk);
  for (const char* report : {"case.txt", "case.pdf"}) {
    ReportOptions o;
    o.case_path = "CASE.ATT";
    o.output = report;
    ASSERT_EQ(RunReport(o, Io("TuLiP")), kExitOk) << err_.str();
  }
  ::umask(old_mask);
  for (const char* name : {"case.csv", "case.json", "MINE.ATT", "MINE.BAK",
                           "case.txt", "case.pdf"}) {
    EXPECT_EQ(fs::status(dir_ / name).permissions() & fs::perms::mask,
              fs::perms::owner_read | fs::perms::owner_write)
        << name;
  }
}

TEST_F(CommandsTest, ImportedCaseReadsBackAsTheCase) {
  const CaseFile original = EveryKindOfValue();
  const nlohmann::json j =
      nlohmann::json::parse(CaseToJson(original, original).dump());
  CaseFile back;
  PutRowLabels(back);
  std::string err;
  ASSERT_TRUE(JsonToCase(j, &back, &err)) << err;
  CaseFile expected = original;
  for (int r = 1; r <= 20; ++r) {
    for (int line = 1; line <= 21; ++line) {
      if (r <= 8) {
        expected.children_table(r, kAnnual, line) =
            expected.children_table(r, kMonthly, line) * 12;
      }
      for (int p = kHis; p <= kHers; ++p) {
        expected.financials_table(r, p, kAnnual, line) =
            expected.financials_table(r, p, kMonthly, line) * 12;
      }
    }
  }
  // Labels come back without trailing blanks; the file pads them again.
  EXPECT_EQ(back.children_labels(5, 2), std::string("  nul\0 and\xff", 12));
  EXPECT_EQ(back.assets_labels(1, 1), "A label exactly thirty chars!!");
  // The carried-back sums come back exactly, not as their cents.
  EXPECT_NE(original.children_table(3, kMonthly, kDataLine),
            RoundToCents(original.children_table(3, kMonthly, kDataLine)));
  EXPECT_EQ(back.children_table(3, kMonthly, kDataLine),
            original.children_table(3, kMonthly, kDataLine));
  EXPECT_EQ(back.financials_table(20, kHers, kMonthly, kDataLine),
            original.financials_table(20, kHers, kMonthly, kDataLine));
  EXPECT_EQ(back.deductions_table(2, kHis), 4.5);
  EXPECT_EQ(back.TablesLoadedFlag(), 0);
  EXPECT_EQ(WriteCaseFile("x", back), WriteCaseFile("x", expected));
}

// Each bad field is named by its JSON path, and no case file appears.
TEST_F(CommandsTest, ImportRefusesBadFieldsByTheirPath) {
  CaseFile c = EveryKindOfValue();
  const std::string good = CaseToJson(c, c).dump();
  struct Case {
    const char* pointer;  // field to change; "" replaces the whole JSON
    nlohmann::json value;
    const char* message;
  };
  const std::string twenty_one_lines = [&] {
    nlohmann::json lines = nlohmann::json::array();
    for (int i = 0; i < 21; ++i)
      lines.push_back({{"label", ""}, {"monthly", 1}});
    return lines.dump();
  }();
  const Case cases[] = {
      {"/children/2/monthly", "12", "/children/2/monthly: not a number"},
      {"/assets/0/his", 1e12, "/assets/0/his: outside the program's range"},
      {"/assets/0/his", -2e300, "/assets/0/his: outside the program's range"},
      {"/financials/19/work_lines/0/label", std::string(31, 'x'),
       "/financials/19/work_lines/0/label: more than 30 characters"},
      {"/financials/19/work_lines/0/label", "snow \xe2\x98\x83",
       "/financials/19/work_lines/0/label: a character outside code page 437"},
      {"/children/0/work_lines", nlohmann::json::parse(twenty_one_lines),
       "/children/0/work_lines: more than 20 entries"},
      {"/deductions/his/filing_status", 5,
       "/deductions/his/filing_status: not a filing status"},
      {"/deductions/hers/filing_status", -0.6,
       "/deductions/hers/filing_status: not a filing status"},
      {"/deductions/tax_year", 19911, "/deductions/tax_year: not a tax year"},
      {"/deductions/tax_year", 1991.001,
       "/deductions/tax_year: not a tax year"},
      {"/tax_tables/loaded", 1, "/tax_tables/loaded: not true or false"},
      {"/tax_tables/state/joint/middle_rat", 4,
       "/tax_tables/state/joint/middle_rat: unknown field"},
      {"/assets/3/label", "Gold", "/assets/3/label: must be"},
      {"/assets/3/row", 3, "/assets/3/row: must be 4 here"},
      {"/children", nlohmann::json::array(), "/children: not 8 entries"},
      {"", nlohmann::json::array(), "/: not an object"},
  };
  for (const Case& k : cases) {
    SCOPED_TRACE(k.pointer);
    nlohmann::json j = nlohmann::json::parse(good);
    if (*k.pointer == '\0') {
      j = k.value;
    } else {
      j[nlohmann::json::json_pointer(k.pointer)] = k.value;
    }
    MakeFile("bad.json", j.dump());
    EXPECT_EQ(Import("bad.json", "OUT.ATT"), kExitFailed);
    EXPECT_NE(err_.str().find("halvero: bad.json: " + std::string(k.message)),
              std::string::npos)
        << err_.str();
    EXPECT_FALSE(fs::exists(dir_ / "OUT.ATT"));
  }
  // A missing field, also by its path.
  nlohmann::json j = nlohmann::json::parse(good);
  j["financials"][4].erase("hers_monthly");
  MakeFile("bad.json", j.dump());
  EXPECT_EQ(Import("bad.json", "OUT.ATT"), kExitFailed);
  EXPECT_EQ(err_.str(),
            "halvero: bad.json: /financials/4/hers_monthly: missing\n");
  EXPECT_EQ(Names(dir_), std::vector<std::string>{"bad.json"});
}

// Every failure: one line naming the file and the reason, the exit status,
// and nothing left behind in the output directory.
TEST_F(CommandsTest, FailuresNameTheFileAndLeaveNothing) {
  fs::copy_file(kSample, dir_ / "CASE.ATT");
  std::string damaged = ReadBytes(kSample);
  damaged.resize(damaged.size() - 9);
  MakeFile("SHORT.ATT", damaged);
  MakeFile("case.json", "{\n  \"children\": [1,\n  }\n");
  MakeFile("file", "in the way");
  MakeDir("out");
  struct Case {
    int status;
    std::string message;
    std::function<int()> run;
  };
  const std::vector<Case> cases = {
      {1, "halvero: CASE.ATT: wrong codeword\n",
       [&] { return Export("CASE.ATT", "out/a.csv", "", "tulip"); }},
      {1, "halvero: NONE.ATT: no such file\n",
       [&] { return Export("NONE.ATT", "out/a.json"); }},
      {1, "halvero: out: is a directory, not a file\n",
       [&] { return Export("out", "out/a.json"); }},
      {1, "halvero: SHORT.ATT: damaged or not a case file\n",
       [&] { return Export("SHORT.ATT", "out/a.json"); }},
      {1,
       "halvero: gone/a.csv: cannot be written: its directory does not "
       "exist\n",
       [&] { return Export("CASE.ATT", "gone/a.csv"); }},
      {1,
       "halvero: file/a.csv: cannot be written: its directory does not "
       "exist\n",
       [&] { return Export("CASE.ATT", "file/a.csv"); }},
      {2,
       "halvero: out/a.txt: cannot tell the format from the name: give "
       "--format csv|json\n",
       [&] { return Export("CASE.ATT", "out/a.txt"); }},
      {1, "halvero: case.json: not valid JSON at line 3, column 3\n",
       [&] { return Import("case.json", "out/A.ATT"); }},
      {1, "halvero: none.json: no such file\n",
       [&] { return Import("none.json", "out/A.ATT"); }},
      {2, "halvero: out/a.json: a case file's name ends in .ATT\n",
       [&] { return Import("case.json", "out/a.json"); }},
      {1,
       "halvero: out/Sample.att: EXAMPLE.ATT and SAMPLE.ATT are protected "
       "data files; write the case under another name\n",
       [&] { return Import("case.json", "out/Sample.att"); }},
  };
  for (const Case& k : cases) {
    SCOPED_TRACE(k.message);
    EXPECT_EQ(k.run(), k.status);
    EXPECT_EQ(err_.str(), k.message);
    EXPECT_EQ(out_.str(), "");
    EXPECT_TRUE(Names(dir_ / "out").empty());
  }
  // Without a codeword from anywhere (the tests' standard input is not a
  // terminal) it is wrong usage, and nothing is read.
  if (!::isatty(STDIN_FILENO)) {
    ExportOptions o;
    o.case_path = "CASE.ATT";
    o.format = "csv";
    EXPECT_EQ(RunExport(o, Io(nullptr)), kExitUsage);
    EXPECT_NE(err_.str().find("a codeword is needed"), std::string::npos);
  }
}

TEST_F(CommandsTest, ImportKeepsAnExistingCaseUnlessForced) {
  fs::copy_file(kSample, dir_ / "CASE.ATT");
  ASSERT_EQ(Export("CASE.ATT", "case.json"), kExitOk);
  MakeFile("MINE.ATT", "my own case");
  EXPECT_EQ(Import("case.json", "MINE.ATT"), kExitFailed);
  EXPECT_EQ(err_.str(),
            "halvero: MINE.ATT: already exists (--force replaces it)\n");
  EXPECT_EQ(ReadBytes(dir_ / "MINE.ATT"), "my own case");
  // The case replaced had details: they go aside with it, never to be
  // read as the imported case's.
  CaseAdditions mine;
  mine.names.his = "Not In The Import";
  ASSERT_TRUE(
      WriteCaseWithAdditions("MINE.ATT", "my own case", mine, false).ok());
  EXPECT_EQ(Import("case.json", "MINE.ATT", "TuLiP", true), kExitOk);
  EXPECT_EQ(ReadBytes(dir_ / "MINE.ATT"), ReadBytes(kSample));
  EXPECT_EQ(ReadBytes(dir_ / "MINE.BAK"), "my own case");
  EXPECT_FALSE(fs::exists(dir_ / "MINE.ATX"));
  EXPECT_EQ(ReadAdditionsFile((dir_ / "MINE.BAX").string(), "").additions,
            mine);
}

// Replacing an export keeps no backup: SMITH.BAK is the case's own.
TEST_F(CommandsTest, ReplacedExportLeavesTheCaseBackupAlone) {
  fs::copy_file(kSample, dir_ / "SMITH.ATT");
  MakeFile("SMITH.BAK", "the case's backup");
  for (int i = 0; i < 2; ++i) {
    ASSERT_EQ(Export("SMITH.ATT", "SMITH.json"), kExitOk) << err_.str();
    ASSERT_EQ(Export("SMITH.ATT", "SMITH.csv"), kExitOk) << err_.str();
  }
  EXPECT_EQ(ReadBytes(dir_ / "SMITH.BAK"), "the case's backup");
  EXPECT_EQ(Names(dir_), (std::vector<std::string>{"SMITH.ATT", "SMITH.BAK",
                                                   "SMITH.csv", "SMITH.json"}));
  MakeDir("SMITH.txt");
  EXPECT_EQ(Export("SMITH.ATT", "SMITH.txt", "csv"), kExitFailed);
  EXPECT_EQ(err_.str(), "halvero: SMITH.txt: is a directory, not a file\n");
  EXPECT_EQ(Names(dir_).size(), 5u);
}

// What the directory holds, names and bytes, to see that nothing changed.
std::map<std::string, std::string> Snapshot(const fs::path& dir) {
  std::map<std::string, std::string> files;
  for (const auto& e : fs::directory_iterator(dir)) {
    files[e.path().filename().string()] =
        e.is_regular_file() ? ReadBytes(e.path()) : "(not a file)";
  }
  return files;
}

// `halvero ARGS` as typed, standard output behind `out_fd`.
int RunTyped(std::vector<std::string> args, std::string* err, int out_fd = -1) {
  args.insert(args.begin(), "halvero");
  std::vector<const char*> argv;
  for (const std::string& a : args) argv.push_back(a.c_str());
  std::ostringstream out, errors;
  const int status = RunCommandLine(
      static_cast<int>(argv.size()), argv.data(), out, errors,
      std::string("TuLiP"), [](const std::string&) { return 99; }, out_fd);
  *err = errors.str();
  return status;
}

// export, report, settle and estimate never write over a case: their own
// input by any name (a link, a hard link, ./), its backup even when it is
// damaged, its details and theirs, or any other file that reads as a case
// or as a case's details. Refused before anything is written, in one line.
TEST_F(CommandsTest, NoCommandWritesOverACase) {
  fs::copy_file(kSample, dir_ / "SMITH.ATT");
  fs::copy_file(kSample, dir_ / "OTHER.ATT");
  MakeFile("SMITH.BAK", "a damaged backup is still the case's");
  MakeFile("copy.json", ReadBytes(kSample));  // a case under any name
  fs::create_hard_link(dir_ / "SMITH.ATT", dir_ / "hard.csv");
  fs::create_symlink("SMITH.ATT", dir_ / "link.txt");
  const std::string details =
      "{\"halvero_additions\": 1, \"case_digest\": \"\", \"additions\": {}}";
  MakeFile("SMITH.ATX", details);
  MakeFile("SMITH.BAX", "damaged details are still the case's");
  MakeFile("notes.json", "\n  " + details);  // details under any name
  fs::create_symlink("SMITH.ATX", dir_ / "details.json");
  const std::vector<std::vector<std::string>> cases = {
      {"export", "SMITH.ATT", "--format", "csv", "-o", "SMITH.ATT"},
      {"export", "SMITH.ATT", "--format", "csv", "-o", "./SMITH.ATT"},
      {"export", "SMITH.ATT", "-o", "hard.csv"},
      {"export", "SMITH.ATT", "--format", "json", "-o", "SMITH.BAK"},
      {"export", "SMITH.ATT", "-o", "copy.json"},
      {"export", "OTHER.ATT", "--format", "json", "-o", "SMITH.ATT"},
      {"report", "SMITH.ATT", "-o", "link.txt"},
      {"report", "SMITH.ATT", "--printer", "SMITH.ATT"},
      {"settle", "OTHER.ATT", "SMITH.ATT", "-o", "hard.csv"},
      {"settle", "OTHER.ATT", "--format", "json", "-o", "copy.json"},
      {"export", "SMITH.ATT", "-o", "details.json"},
      {"export", "SMITH.ATT", "--format", "json", "-o", "SMITH.ATX"},
      {"report", "SMITH.ATT", "--printer", "SMITH.BAX"},
      {"export", "OTHER.ATT", "-o", "notes.json"},
  };
  const auto before = Snapshot(dir_);
  for (const auto& args : cases) {
    const std::string line = args[0] + " ... " + args.back();
    std::string err;
    EXPECT_EQ(RunTyped(args, &err), kExitFailed) << line;
    EXPECT_EQ(err.rfind("halvero: " + args.back() + ": is ", 0), 0u) << err;
    EXPECT_NE(err.find("; write the output elsewhere\n"), std::string::npos)
        << err;
    EXPECT_EQ(std::count(err.begin(), err.end(), '\n'), 1) << err;
  }
  // Standard output sent into a case (`>> SMITH.ATT`): the input itself,
  // or another case.
  const int into_case = ::open("SMITH.ATT", O_WRONLY | O_APPEND);
  ASSERT_GE(into_case, 0);
  const std::string itself =
      "halvero: standard output: is the case file SMITH.ATT itself; write "
      "the output elsewhere\n";
  const std::string a_case =
      "halvero: standard output: is a case file; write the output "
      "elsewhere\n";
  const struct {
    std::vector<std::string> args;
    std::string err;
  } to_standard_output[] = {
      {{"export", "SMITH.ATT", "--format", "csv"}, itself},
      {{"report", "SMITH.ATT"}, itself},
      {{"settle", "OTHER.ATT", "SMITH.ATT"}, itself},
      {{"estimate", "SMITH.ATT"}, itself},
      {{"export", "SMITH.ATT", "--format", "csv", "-o", "-"}, itself},
      {{"export", "OTHER.ATT", "--format", "csv"}, a_case},
      {{"estimate", "OTHER.ATT", "--format", "json"}, a_case},
      {{"packs"}, a_case},
  };
  for (const auto& c : to_standard_output) {
    std::string err;
    EXPECT_EQ(RunTyped(c.args, &err, into_case), kExitFailed) << c.args[0];
    EXPECT_EQ(err, c.err) << c.args[0];
  }
  ::close(into_case);
  EXPECT_EQ(Snapshot(dir_), before);

  // What is not a case is written as before.
  MakeFile("plain.csv", "a,b\r\n");
  std::string err;
  EXPECT_EQ(RunTyped({"export", "SMITH.ATT", "-o", "plain.csv"}, &err), kExitOk)
      << err;
  EXPECT_EQ(ReadBytes(dir_ / "plain.csv").rfind("section,", 0), 0u);
  const int into_plain = ::open("plain.csv", O_WRONLY | O_APPEND);
  EXPECT_EQ(RunTyped({"estimate", "SMITH.ATT"}, &err, into_plain), kExitOk)
      << err;
  ::close(into_plain);
}

// A demonstration case is protected as the file it is, by whatever name
// reaches it: a link, a link to where it would be, a hard link; --force
// does not change that.
TEST_F(CommandsTest, ImportNeverReplacesADemonstrationCaseByAnyName) {
  fs::copy_file(kSample, dir_ / "CASE.ATT");
  ASSERT_EQ(Export("CASE.ATT", "case.json"), kExitOk);
  fs::create_directories(dir_ / "demo");
  fs::copy_file(kSample, dir_ / "demo" / "SAMPLE.ATT");
  fs::create_symlink(dir_ / "demo" / "SAMPLE.ATT", dir_ / "L.ATT");
  fs::create_symlink(dir_ / "demo" / "EXAMPLE.ATT", dir_ / "D.ATT");
  fs::create_hard_link(dir_ / "demo" / "SAMPLE.ATT", dir_ / "demo" / "H.ATT");
  const auto before = Snapshot(dir_);
  for (const char* output : {"L.ATT", "D.ATT", "demo/H.ATT"}) {
    err_.str("");
    EXPECT_EQ(Import("case.json", output, "TuLiP", true), kExitFailed)
        << output;
    EXPECT_EQ(err_.str(), std::string("halvero: ") + output +
                              ": EXAMPLE.ATT and SAMPLE.ATT are protected "
                              "data files; write the case under another "
                              "name\n");
  }
  EXPECT_EQ(Snapshot(dir_), before);
}

// -o names what it writes to: a FIFO or a device is written into as it is,
// "-" and /dev/stdout are standard output, a directory is refused.
TEST_F(CommandsTest, OutputsThatAreNotFiles) {
  fs::copy_file(kSample, dir_ / "SMITH.ATT");
  ASSERT_EQ(::mkfifo("lonely.csv", 0600), 0);
  MakeDir("dir.csv");
  const struct {
    std::vector<std::string> args;
    int status;
    std::string err;
  } cases[] = {
      {{"export", "SMITH.ATT", "-o", "lonely.csv"},
       kExitFailed,
       "halvero: lonely.csv: cannot be written: nothing reads from it\n"},
      {{"export", "SMITH.ATT", "-o", "dir.csv"},
       kExitFailed,
       "halvero: dir.csv: is a directory, not a file\n"},
      {{"export", "SMITH.ATT", "--format", "csv", "-o", "/dev/null"},
       kExitOk,
       ""},
      {{"report", "SMITH.ATT", "-o", "/dev/null"},
       kExitUsage,
       "halvero: /dev/null: a report is written as FILE.txt or FILE.pdf\n"},
  };
  for (const auto& c : cases) {
    std::string err;
    EXPECT_EQ(RunTyped(c.args, &err), c.status) << c.args.back();
    EXPECT_EQ(err, c.err);
  }
  EXPECT_EQ(fs::status("/dev/null").type(), fs::file_type::character);
  EXPECT_EQ(fs::symlink_status("lonely.csv").type(), fs::file_type::fifo);
  for (const std::string name : {"-", "/dev/stdout"}) {
    for (const std::string command : {"export", "report", "settle"}) {
      std::vector<std::string> args = {command, "SMITH.ATT", "-o", name};
      if (command == "export") args.insert(args.end(), {"--format", "csv"});
      std::vector<const char*> argv = {"halvero"};
      for (const std::string& a : args) argv.push_back(a.c_str());
      std::ostringstream out, err;
      EXPECT_EQ(RunCommandLine(static_cast<int>(argv.size()), argv.data(), out,
                               err, std::string("TuLiP"),
                               [](const std::string&) { return 99; }),
                kExitOk)
          << command << " " << name << ": " << err.str();
      EXPECT_GT(out.str().size(), 100u) << command << " " << name;
    }
  }
  EXPECT_FALSE(fs::exists(dir_ / "-"));
}

TEST_F(CommandsTest, ExportToStandardOutput) {
  fs::copy_file(kSample, dir_ / "CASE.ATT");
  ASSERT_EQ(Export("CASE.ATT", "", "json"), kExitOk);
  const nlohmann::json j = nlohmann::json::parse(out_.str());
  EXPECT_EQ(j["children"].size(), 8u);
  EXPECT_EQ(j["financials"][0]["label"], "Salary & Other Income");
  ASSERT_EQ(Export("CASE.ATT", "", "csv"), kExitOk);
  EXPECT_EQ(out_.str().substr(0, 30), "section,label,annual,monthly\r\n");
  EXPECT_EQ(Names(dir_), std::vector<std::string>{"CASE.ATT"});
}

// The commands see a case as RETRIEVE leaves it, and the case as read.
TEST_F(CommandsTest, LoadedCaseIsRebuiltAsRetrieveRebuildsIt) {
  CaseFile c;
  c.assets_table(8, kCommon, kDataLine) = 400;  // a debit typed positive
  c.deductions_table(19, kHers) = 5;
  MakeFile("C.ATT", WriteCaseFile("", c));
  CaseFile stored, recomputed;
  std::string err;
  ASSERT_TRUE(LoadCase("C.ATT", "", &stored, &recomputed, &err)) << err;
  EXPECT_EQ(stored.assets_table(8, kCommon, kDataLine), 400);
  EXPECT_EQ(stored.financials_labels(kBalanceRow, kDataLine),
            "     Balance Remaining ");
  CaseFile rebuilt = stored;
  RebuildRetrievedCase(rebuilt);
  EXPECT_TRUE(recomputed == rebuilt);
  EXPECT_EQ(recomputed.assets_table(8, kCommon, kDataLine), -400);
}

// The report of SAMPLE.ATT read from disk is the golden text the reports
// are checked against, on standard output and in a text file alike.
TEST_F(CommandsTest, ReportOfTheSampleIsTheGoldenText) {
  fs::copy_file(kSample, dir_ / "CASE.ATT");
  for (const bool detailed : {false, true}) {
    SCOPED_TRACE(detailed ? "detailed" : "summary");
    const std::string golden = ReadBytes(
        GoldenPath(detailed ? "sample-detailed.txt" : "sample-summary.txt"));
    ASSERT_GT(golden.size(), 1000u);
    ReportOptions o;
    o.case_path = "CASE.ATT";
    o.detailed = detailed;
    ASSERT_EQ(RunReport(o, Io("TuLiP")), kExitOk) << err_.str();
    EXPECT_TRUE(out_.str() == golden);
    o.output = "out.txt";
    ASSERT_EQ(RunReport(o, Io("TuLiP")), kExitOk) << err_.str();
    EXPECT_EQ(out_.str(), "");
    EXPECT_TRUE(ReadBytes(dir_ / "out.txt") == golden);
  }
  // To a printer device: the printer bytes as they are, CR LF line ends.
  MakeFile("lp0", "");
  ReportOptions p;
  p.case_path = "CASE.ATT";
  p.printer = (dir_ / "lp0").string();
  ASSERT_EQ(RunReport(p, Io("TuLiP")), kExitOk) << err_.str();
  std::string crlf;
  for (char ch : ReadBytes(GoldenPath("sample-summary.txt"))) {
    if (ch == '\n') crlf += '\r';
    crlf += ch;
  }
  EXPECT_TRUE(ReadBytes(dir_ / "lp0") == crlf);
  p.printer = (dir_ / "no" / "lp0").string();
  EXPECT_EQ(RunReport(p, Io("TuLiP")), kExitFailed);
  EXPECT_EQ(err_.str().rfind("halvero: " + p.printer + ": ", 0), 0u)
      << err_.str();
  EXPECT_EQ(err_.str().find('\n'), err_.str().size() - 1);

  ReportOptions o;
  o.case_path = "CASE.ATT";
  o.output = "out.pdf";
  ASSERT_EQ(RunReport(o, Io("TuLiP")), kExitOk) << err_.str();
  EXPECT_EQ(ReadBytes(dir_ / "out.pdf").substr(0, 5), "%PDF-");
  o.output = "out.doc";
  EXPECT_EQ(RunReport(o, Io("TuLiP")), kExitUsage);
  EXPECT_EQ(err_.str(),
            "halvero: out.doc: a report is written as FILE.txt or FILE.pdf\n");
  o.output = "";
  EXPECT_EQ(RunReport(o, Io("tulip")), kExitFailed);
  EXPECT_EQ(err_.str(), "halvero: CASE.ATT: wrong codeword\n");
  EXPECT_EQ(out_.str(), "");
}

TEST(CaseCsvTest, CellsAndAmounts) {
  const std::pair<std::string, std::string> cells[] = {
      {"plain", "plain"},
      {"a, b", "\"a, b\""},
      {"say \"hi\"", "\"say \"\"hi\"\"\""},
      {"two\nlines", "\"two\nlines\""},
      {"", ""},
  };
  for (const auto& [in, out] : cells) EXPECT_EQ(CsvCell(in), out);
  const std::pair<double, std::string> amounts[] = {
      {0, "0.00"},           {-0.0, "0.00"},
      {-0.001, "0.00"},      {1234.5, "1234.50"},
      {-1234.5, "-1234.50"}, {83.33 * 12, "999.96"},
      {0.1 + 0.2, "0.30"},   {99999999.99, "99999999.99"},
  };
  for (const auto& [in, out] : amounts) EXPECT_EQ(CsvAmount(in), out) << in;
}

TEST(CaseJsonTest, LabelsKeepEveryCode) {
  std::string all;
  for (int code = 0; code < 256; ++code) all.push_back(static_cast<char>(code));
  for (std::size_t i = 0; i < all.size(); i += 30) {
    std::string label = all.substr(i, 30);
    while (!label.empty() && label.back() == ' ') label.pop_back();
    std::string back;
    ASSERT_TRUE(LabelFromUtf8(LabelToUtf8(label), &back));
    EXPECT_EQ(back, label) << "codes from " << i;
  }
  EXPECT_EQ(LabelToUtf8("Caf\x82  "), "Café");
  std::string out;
  EXPECT_FALSE(LabelFromUtf8("\t", &out));
  EXPECT_FALSE(LabelFromUtf8("\xff", &out));  // not UTF-8
}

}  // namespace
}  // namespace halvero
