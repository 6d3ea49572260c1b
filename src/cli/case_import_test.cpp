// Export then import, in both formats, from case files the case-file reader
// accepts: the same bytes come back, or the import refuses the file; a case
// never comes back changed without a word.
#include "cli/case_import.h"

#include <gtest/gtest.h>

#include <functional>
#include <limits>
#include <nlohmann/json.hpp>
#include <string>
#include <vector>

#include "cli/case_csv.h"
#include "cli/case_json.h"
#include "cli/case_round_trip_support.h"
#include "files/case_file_io.h"
#include "model/tax_table_rows.h"

namespace halvero {
namespace {

using Format = CaseFormat;

CaseFile WithWorkLines(int count) {
  CaseFile c;
  c.children_work_lines(1) = static_cast<float>(count);
  return c;
}

TEST(CaseExportImportTest, EveryCaseFileComesBackOrIsRefused) {
  struct Case {
    const char* name;
    std::function<void(CaseFile&)> edit;
    // What the import says of such a file (the same for both formats), or
    // nullptr when the same bytes come back.
    const char* refused;
    bool csv_only = false;
  };
  const double tiny = std::numeric_limits<double>::denorm_min();
  const std::vector<Case> cases = {
      {"a tax year with cents",
       [](CaseFile& c) { c.deductions_table(1, kHis) = 1991.07; }, nullptr},
      {"a tax year with a half",
       [](CaseFile& c) { c.deductions_table(1, kHis) = 2024.5; }, nullptr},
      {"a tax year of minus zero",
       [](CaseFile& c) { c.deductions_table(1, kHis) = -0.0; }, nullptr},
      {"a tax year finer than cents",
       [](CaseFile& c) { c.deductions_table(1, kHis) = 1991.001; },
       "not a tax year"},
      {"a tax year of six digits",
       [](CaseFile& c) { c.deductions_table(1, kHis) = 123456; },
       "not a tax year"},
      {"tables loaded 0.5", [](CaseFile& c) { c.TablesLoadedFlag() = 0.5; },
       nullptr},
      {"tables loaded 2", [](CaseFile& c) { c.TablesLoadedFlag() = 2; },
       nullptr},
      {"tables loaded -0", [](CaseFile& c) { c.TablesLoadedFlag() = -0.0; },
       nullptr},
      {"tables loaded 1", [](CaseFile& c) { c.TablesLoadedFlag() = 1; },
       nullptr},
      {"per-dependent unused cells",
       [](CaseFile& c) {
         c.tax_rate_table(PerDependantRow(kFederal), 1) = 3;
         c.tax_rate_table(PerDependantRow(kState), 6) = 7.125;
         c.tax_rate_table(PerDependantRow(kLocal), 4) = -0.0;
       },
       nullptr},
      {"amounts finer than cents",
       [tiny](CaseFile& c) {
         c.children_table(1, kMonthly, kDataLine) = 1.234;
         c.assets_table(2, kHisOwner, kDataLine) = 0.1 + 0.2;
         c.financials_table(1, kHers, kMonthly, kDataLine) = 1e-300;
         c.deductions_table(5, kHers) = 3.0000000000000004;
         c.tax_rate_table(1, 1) = tiny;
       },
       nullptr},
      {"minus zeros",
       [](CaseFile& c) {
         c.children_table(2, kMonthly, kDataLine) = -0.0;
         c.assets_table(8, kCommon, kDataLine) = -0.0;
         c.deductions_table(3, kHis) = -0.0;
       },
       nullptr},
      {"the largest amounts",
       [](CaseFile& c) {
         c.children_table(1, kMonthly, kDataLine) = 999999999999.99;
         c.financials_table(1, kHis, kMonthly, kDataLine) = -999999999999.99;
       },
       nullptr},
      {"a debit and an expense stored positive",
       [](CaseFile& c) {
         c.assets_table(8, kCommon, kDataLine) = 400;
         c.financials_table(7, kHis, kMonthly, kDataLine) = 400;
       },
       nullptr},
      {"a WORK line finer than cents",
       [](CaseFile& c) {
         c = WithWorkLines(2);
         c.children_table(1, kMonthly, 1) = 1.001;
         c.children_table(1, kMonthly, kDataLine) = 1.001;
       },
       nullptr},
      {"a DATA amount typed over its WORK lines",
       [](CaseFile& c) {
         c = WithWorkLines(2);
         c.children_table(1, kMonthly, 1) = 0.1;
         c.children_table(1, kMonthly, 2) = 0.2;
         c.children_table(1, kMonthly, kDataLine) = 7;
       },
       nullptr},
      // A JSON number cannot say it was typed: JSON brings back the sum.
      {"a DATA amount typed as its WORK lines' sum to the cent",
       [](CaseFile& c) {
         c = WithWorkLines(2);
         c.children_table(1, kMonthly, 1) = 0.1;
         c.children_table(1, kMonthly, 2) = 0.2;
         c.children_table(1, kMonthly, kDataLine) = 0.3;
       },
       nullptr, true},
      {"a carried-back sum and its negative",
       [](CaseFile& c) {
         c.financials_work_lines(9) = 3;
         for (int l = 1; l <= 3; ++l) {
           c.financials_table(9, kHis, kMonthly, l) = 0.1 * l;
         }
         c.financials_table(9, kHis, kMonthly, kDataLine) =
             -(0.1 + 0.2 + 0.30000000000000004);
         c.assets_work_lines(3) = 2;
         c.assets_table(3, kCommon, 1) = 0.1;
         c.assets_table(3, kCommon, 2) = 0.2;
         c.assets_table(3, kCommon, kDataLine) = 0.1 + 0.2;
       },
       nullptr},
      {"labels a spreadsheet takes for formulas",
       [](CaseFile& c) {
         c = WithWorkLines(8);
         const char* labels[] = {"=1+1", "+1",   "-1",     "@SUM(A1)",
                                 "'=x",  "''-x", "'plain", "''"};
         for (int l = 1; l <= 8; ++l) c.children_labels(1, l) = labels[l - 1];
       },
       nullptr},
      {"labels with NULs",
       [](CaseFile& c) {
         c = WithWorkLines(2);
         c.children_labels(1, 1) = std::string("a\0b", 3);
         c.children_labels(1, 2) = std::string("=\0\0", 3);
       },
       nullptr},
      {"a filing status of 7",
       [](CaseFile& c) { c.deductions_table(2, kHis) = 7; },
       "not a filing status"},
      {"alimony not mirrored",
       [](CaseFile& c) {
         c.financials_table(kAlimonyRow, kHis, kMonthly, kDataLine) = 5;
       },
       "must be minus"},
  };
  for (const Case& k : cases) {
    CaseFile c;
    k.edit(c);
    const std::string bytes = WriteCaseFile("", c);
    for (Format format : {Format::kJson, Format::kCsv}) {
      if (k.csv_only && format != Format::kCsv) continue;
      SCOPED_TRACE(std::string(k.name) +
                   (format == Format::kJson ? " (JSON)" : " (CSV)"));
      std::string text, err;
      const std::string back = ExportThenImport(bytes, format, &text, &err);
      if (k.refused == nullptr) {
        EXPECT_EQ(err, "");
        EXPECT_TRUE(back == bytes) << text;
      } else {
        EXPECT_EQ(back, "");
        EXPECT_NE(err.find(k.refused), std::string::npos) << err;
      }
    }
  }
}

// A label that would start a formula gets a quote, and only such a label;
// the reader takes off exactly that quote.
TEST(CaseExportImportTest, CsvGuardsFormulasWithOneQuote) {
  const std::pair<std::string, std::string> labels[] = {
      {"=1+1", "'=1+1"}, {"+1", "'+1"},   {"-5 owed", "'-5 owed"},
      {"@A1", "'@A1"},   {"'=x", "''=x"}, {"'plain", "'plain"},
      {"a=b", "a=b"},    {" =x", " =x"},
  };
  CaseFile c = WithWorkLines(static_cast<int>(std::size(labels)));
  int line = 0;
  for (const auto& [label, cell] : labels) c.children_labels(1, ++line) = label;
  const std::string csv = CaseToCsv(c, c);
  line = 0;
  for (const auto& [label, cell] : labels) {
    SCOPED_TRACE(label);
    EXPECT_NE(csv.find("\r\nchildren work: 1 Food," + CsvCell(cell) + ","),
              std::string::npos);
    CaseFile back;
    PutRowLabels(back);
    std::string err;
    ASSERT_TRUE(CsvToCase(csv, &back, &err)) << err;
    EXPECT_EQ(back.children_labels(1, ++line), label);
  }
}

// Whatever the JSON library throws on is an import failure with one plain
// line: a number no double holds, anywhere, totals too.
TEST(CaseExportImportTest, JsonTheLibraryRefusesIsAPlainFailure) {
  CaseFile c;
  PutRowLabels(c);
  const std::string good = CaseToJson(c, c).dump();
  auto with = [&good](const std::string& from, const std::string& to) {
    std::string text = good;
    text.replace(text.find(from), from.size(), to);
    return text;
  };
  const std::pair<std::string, std::string> cases[] = {
      {with("\"monthly\":0.0", "\"monthly\":1e400"),
       "not valid JSON: a number too large to read"},
      {with("\"totals\":{", "\"totals\":{\"x\":-1e400,"),
       "not valid JSON: a number too large to read"},
      {with("\"tax_year\":0.0", "\"tax_year\":1e400"),
       "not valid JSON: a number too large to read"},
      {"{\"children\": [1,\n }", "not valid JSON at line 2, column 2"},
      {with("{", "{\"\\u001b[2J\":1,"), "/\"\\u001b[2J\": unknown field"},
      {with("{", "{\"caf\\u00e9\":1,"), "/\"caf\\u00e9\": unknown field"},
  };
  for (const auto& [text, message] : cases) {
    SCOPED_TRACE(message);
    CaseFile back;
    PutRowLabels(back);
    std::string err;
    EXPECT_FALSE(JsonTextToCase(text, &back, &err));
    EXPECT_EQ(err, message);
    for (char ch : err) EXPECT_GE(static_cast<unsigned char>(ch), 0x20);
  }
}

}  // namespace
}  // namespace halvero
