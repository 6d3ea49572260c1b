#include "cli/case_csv.h"

#include <cmath>
#include <cstdio>
#include <initializer_list>
#include <vector>

#include "cli/case_json.h"
#include "model/deduction_lines.h"
#include "model/tax_table_rows.h"

namespace halvero {
namespace {

constexpr char kLineEnd[] = "\r\n";

std::string Trimmed(std::string_view s) {
  const std::size_t begin = s.find_first_not_of(' ');
  if (begin == std::string_view::npos) return "";
  return std::string(s.substr(begin, s.find_last_not_of(' ') - begin + 1));
}

// A label for the CSV: its characters as UTF-8, a NUL as a blank (csv
// readers refuse NUL), no blanks around it.
std::string CsvLabel(const std::string& label) {
  std::string text = LabelToUtf8(label);
  for (char& ch : text) {
    if (ch == '\0') ch = ' ';
  }
  return Trimmed(text);
}

class Csv {
 public:
  void Header(std::initializer_list<const char*> columns) {
    if (!out_.empty()) out_ += kLineEnd;
    Row("section", columns);
  }
  void Row(std::string_view section, std::initializer_list<const char*> cells) {
    out_ += CsvCell(section);
    for (const char* cell : cells) out_ += "," + CsvCell(cell);
    out_ += kLineEnd;
  }
  // A row of a section: its label, then amounts; a missing amount (an
  // empty optional) is an empty cell.
  void Amounts(std::string_view section, std::string_view label,
               const std::vector<const double*>& amounts) {
    out_ += CsvCell(section) + "," + CsvCell(label);
    for (const double* a : amounts) {
      out_ += ",";
      if (a != nullptr) out_ += CsvAmount(*a);
    }
    out_ += kLineEnd;
  }
  std::string Take() { return std::move(out_); }

 private:
  std::string out_;
};

std::string WorkSection(const char* table, int row, const char* row_label) {
  return std::string(table) + " work: " + std::to_string(row) + " " +
         Trimmed(row_label);
}

void Children(Csv& csv, const CaseFile& c) {
  csv.Header({"label", "annual", "monthly"});
  for (int r = 1; r <= kChildrenRows; ++r) {
    csv.Amounts("children", Trimmed(kChildrenRowLabels[r]),
                {&c.children_table(r, kAnnual, kDataLine),
                 &c.children_table(r, kMonthly, kDataLine)});
  }
  for (int r = 1; r < kChildrenTotalRow; ++r) {
    const int count = WorkLineCount(c.children_work_lines(r));
    if (count == 0) continue;
    csv.Header({"label", "annual", "monthly"});
    const std::string section =
        WorkSection("children", r, kChildrenRowLabels[r]);
    for (int line = 1; line <= count; ++line) {
      csv.Amounts(section, CsvLabel(c.children_labels(r, line)),
                  {&c.children_table(r, kAnnual, line),
                   &c.children_table(r, kMonthly, line)});
    }
  }
}

void Assets(Csv& csv, const CaseFile& c) {
  auto amounts = [&c](int r, int line) {
    return std::vector<const double*>{&c.assets_table(r, kCommon, line),
                                      &c.assets_table(r, kHisOwner, line),
                                      &c.assets_table(r, kHersOwner, line)};
  };
  csv.Header({"label", "common", "his", "hers"});
  for (int r = 1; r <= kAssetsRows; ++r) {
    csv.Amounts("assets", Trimmed(kAssetsRowLabels[r]), amounts(r, kDataLine));
  }
  for (int r = 1; r < kNetWorthRow; ++r) {
    const int count = WorkLineCount(c.assets_work_lines(r));
    if (count == 0) continue;
    csv.Header({"label", "common", "his", "hers"});
    const std::string section = WorkSection("assets", r, kAssetsRowLabels[r]);
    for (int line = 1; line <= count; ++line) {
      csv.Amounts(section, CsvLabel(c.assets_labels(r, line)),
                  amounts(r, line));
    }
  }
}

void Financials(Csv& csv, const CaseFile& c) {
  auto amounts = [&c](int r, int line) {
    const auto& f = c.financials_table;
    return std::vector<const double*>{
        &f(r, kHis, kAnnual, line), &f(r, kHis, kMonthly, line),
        &f(r, kHers, kAnnual, line), &f(r, kHers, kMonthly, line)};
  };
  const std::initializer_list<const char*> columns = {
      "label", "his annual", "his monthly", "hers annual", "hers monthly"};
  csv.Header(columns);
  for (int r = 1; r <= kFinancialsRows; ++r) {
    csv.Amounts("financials", Trimmed(kFinancialsRowLabels[r]),
                amounts(r, kDataLine));
  }
  for (int r = 1; r < kBalanceRow; ++r) {
    const int count = WorkLineCount(c.financials_work_lines(r));
    if (count == 0) continue;
    csv.Header(columns);
    const std::string section =
        WorkSection("financials", r, kFinancialsRowLabels[r]);
    for (int line = 1; line <= count; ++line) {
      csv.Amounts(section, CsvLabel(c.financials_labels(r, line)),
                  amounts(r, line));
    }
  }
}

void Deductions(Csv& csv, const CaseFile& c) {
  DeductionsTable d = c.deductions_table;
  RecomputeTotalDeductions(d);
  csv.Header({"label", "his", "hers"});
  // The HERS tax-year cell is the retrieval marker, not a value of the case.
  csv.Amounts("deductions", kDeductionLines[kTaxYearLine].csv,
              {&d(kTaxYearLine, kHis), nullptr});
  for (int line = kFilingStatusLine; line <= kTotalDeductionsLine; ++line) {
    csv.Amounts("deductions", kDeductionLines[line].csv,
                {&d(line, kHis), &d(line, kHers)});
  }
}

void TaxTables(Csv& csv, const CaseFile& c) {
  const TaxRateTable& t = c.tax_rate_table;
  csv.Header({"label", "lowest rate", "lowest limit", "middle rate",
              "middle limit", "highest rate", "standard deduction"});
  for (int j = 0; j < kJurisdictions; ++j) {
    const std::string block(kJurisdictionNames[j].csv);
    for (int status = 1; status <= kFilingStatuses; ++status) {
      const int r = TaxTableRow(j, status);
      csv.Amounts("tax tables",
                  block + " " + std::string(kTaxRowNames[status].csv),
                  {&t(r, 1), &t(r, 2), &t(r, 3), &t(r, 4), &t(r, 5), &t(r, 6)});
    }
    csv.Amounts(
        "tax tables",
        block + " " + std::string(kTaxRowNames[kPerDependantInBlock].csv),
        {nullptr, &t(PerDependantRow(j), kPerDependantColumn), nullptr, nullptr,
         nullptr, nullptr});
  }
}

}  // namespace

std::string CsvCell(std::string_view text) {
  if (text.find_first_of(",\"\r\n") == std::string_view::npos) {
    return std::string(text);
  }
  std::string out = "\"";
  for (char ch : text) {
    if (ch == '"') out += '"';
    out += ch;
  }
  return out + "\"";
}

std::string CsvAmount(double amount) {
  char buf[64];
  std::snprintf(buf, sizeof buf, "%.2f", amount);
  std::string s = buf;
  if (s == "-0.00") return "0.00";
  return s;
}

std::string CaseToCsv(const CaseFile& c) {
  Csv csv;
  Children(csv, c);
  Assets(csv, c);
  Financials(csv, c);
  Deductions(csv, c);
  TaxTables(csv, c);
  return csv.Take();
}

}  // namespace halvero
