#include "cli/case_csv.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <functional>
#include <initializer_list>
#include <map>
#include <optional>
#include <set>
#include <vector>

#include "cli/case_import.h"
#include "cli/case_json.h"
#include "files/case_file_io.h"
#include "model/deduction_lines.h"
#include "model/money.h"
#include "model/tax_table_rows.h"
#include "workscreens/tax_estimate.h"

namespace halvero {
namespace {

constexpr char kLineEnd[] = "\r\n";

// Each section's name and its columns after "section", as its header row
// names them.
using Columns = std::initializer_list<const char*>;
const Columns kChildrenColumns = {"label", "annual", "monthly"};
const Columns kAssetsColumns = {"label", "common", "his", "hers"};
const Columns kFinancialsColumns = {"label", "his annual", "his monthly",
                                    "hers annual", "hers monthly"};
const Columns kDeductionsColumns = {"label", "his", "hers"};
const Columns kTaxTablesColumns = {
    "label",        "lowest rate",  "lowest limit",      "middle rate",
    "middle limit", "highest rate", "standard deduction"};
constexpr char kChildrenSection[] = "children";
constexpr char kAssetsSection[] = "assets";
constexpr char kFinancialsSection[] = "financials";
constexpr char kDeductionsSection[] = "deductions";
constexpr char kTaxTablesSection[] = "tax tables";
constexpr char kWorkSection[] = " work: ";  // "children work: 3 School ..."
constexpr char kLoadedSection[] = "tax tables loaded";
constexpr char kLoadedColumn[] = "loaded";

// "FEDERAL 1 Single", ..., "LOCAL Deduction per Dependent" (rows 1-15).
std::string TaxRowLabel(int row) {
  return std::string(kJurisdictionNames[JurisdictionOfRow(row)].csv) + " " +
         std::string(kTaxRowNames[PlaceInBlock(row)].csv);
}

std::string Trimmed(std::string_view s) {
  const std::size_t begin = s.find_first_not_of(' ');
  if (begin == std::string_view::npos) return "";
  return std::string(s.substr(begin, s.find_last_not_of(' ') - begin + 1));
}

// A label for the CSV: its characters as UTF-8, a NUL as a blank (csv
// readers refuse NUL), without the trailing blanks the case file pads it
// with; leading blanks are the user's and stay.
std::string CsvLabel(const std::string& label) {
  std::string text = LabelToUtf8(label);
  for (char& ch : text) {
    if (ch == '\0') ch = ' ';
  }
  while (!text.empty() && text.back() == ' ') text.pop_back();
  return text;
}

class Csv {
 public:
  void Header(Columns columns) {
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
  return std::string(table) + kWorkSection + std::to_string(row) + " " +
         Trimmed(row_label);
}

void Children(Csv& csv, const CaseFile& c) {
  csv.Header(kChildrenColumns);
  for (int r = 1; r <= kChildrenRows; ++r) {
    csv.Amounts(kChildrenSection, Trimmed(kChildrenRowLabels[r]),
                {&c.children_table(r, kAnnual, kDataLine),
                 &c.children_table(r, kMonthly, kDataLine)});
  }
  for (int r = 1; r < kChildrenTotalRow; ++r) {
    const int count = WorkLineCount(c.children_work_lines(r));
    if (count == 0) continue;
    csv.Header(kChildrenColumns);
    const std::string section =
        WorkSection(kChildrenSection, r, kChildrenRowLabels[r]);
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
  csv.Header(kAssetsColumns);
  for (int r = 1; r <= kAssetsRows; ++r) {
    csv.Amounts(kAssetsSection, Trimmed(kAssetsRowLabels[r]),
                amounts(r, kDataLine));
  }
  for (int r = 1; r < kNetWorthRow; ++r) {
    const int count = WorkLineCount(c.assets_work_lines(r));
    if (count == 0) continue;
    csv.Header(kAssetsColumns);
    const std::string section =
        WorkSection(kAssetsSection, r, kAssetsRowLabels[r]);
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
  csv.Header(kFinancialsColumns);
  for (int r = 1; r <= kFinancialsRows; ++r) {
    csv.Amounts(kFinancialsSection, Trimmed(kFinancialsRowLabels[r]),
                amounts(r, kDataLine));
  }
  for (int r = 1; r < kBalanceRow; ++r) {
    const int count = WorkLineCount(c.financials_work_lines(r));
    if (count == 0) continue;
    csv.Header(kFinancialsColumns);
    const std::string section =
        WorkSection(kFinancialsSection, r, kFinancialsRowLabels[r]);
    for (int line = 1; line <= count; ++line) {
      csv.Amounts(section, CsvLabel(c.financials_labels(r, line)),
                  amounts(r, line));
    }
  }
}

void Deductions(Csv& csv, const CaseFile& c) {
  DeductionsTable d = c.deductions_table;
  RecomputeTotalDeductions(d);
  csv.Header(kDeductionsColumns);
  // The HERS tax-year cell is the retrieval marker, not a value of the case.
  csv.Amounts(kDeductionsSection, kDeductionLines[kTaxYearLine].csv,
              {&d(kTaxYearLine, kHis), nullptr});
  for (int line = kFilingStatusLine; line <= kTotalDeductionsLine; ++line) {
    csv.Amounts(kDeductionsSection, kDeductionLines[line].csv,
                {&d(line, kHis), &d(line, kHers)});
  }
}

void TaxTables(Csv& csv, const CaseFile& c) {
  const TaxRateTable& t = c.tax_rate_table;
  csv.Header(kTaxTablesColumns);
  for (int r = 1; r <= kTaxTableRows; ++r) {
    if (IsPerDependantRow(r)) {
      csv.Amounts(kTaxTablesSection, TaxRowLabel(r),
                  {nullptr, &t(r, kPerDependantColumn), nullptr, nullptr,
                   nullptr, nullptr});
    } else {
      csv.Amounts(kTaxTablesSection, TaxRowLabel(r),
                  {&t(r, 1), &t(r, 2), &t(r, 3), &t(r, 4), &t(r, 5), &t(r, 6)});
    }
  }
}

// Whether the tax tables hold the defaults or a file's tables (a cell the
// case file keeps; the tax tables section above has no room for it).
void TablesLoaded(Csv& csv, const CaseFile& c) {
  const double flag = c.tax_rate_table(kTablesLoadedRow, kTablesLoadedColumn);
  csv.Header({kLoadedColumn});
  csv.Row(kLoadedSection, {flag == 1   ? "yes"
                           : flag == 0 ? "no"
                                       : CsvAmount(flag).c_str()});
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

std::string CaseToCsv(const CaseFile& stored, const CaseFile& recomputed) {
  const CaseFile& c = recomputed;
  Csv csv;
  Children(csv, c);
  Assets(csv, c);
  Financials(csv, c);
  Deductions(csv, c);
  TaxTables(csv, c);
  TablesLoaded(csv, stored);
  return csv.Take();
}

namespace {

// ---- reading ----

// One record of the CSV and the line it starts on.
struct Record {
  int line = 0;
  std::vector<std::string> cells;

  const std::string& Cell(std::size_t k) const {
    static const std::string kEmpty;
    return k < cells.size() ? cells[k] : kEmpty;
  }
  bool Blank() const {
    return std::all_of(cells.begin(), cells.end(),
                       [](const std::string& c) { return c.empty(); });
  }
};

// RFC 4180 records (CR LF or LF line ends; a UTF-8 byte-order mark, as
// spreadsheets write one, skipped); false with `err` when a quoted cell is
// never closed.
bool ParseRecords(std::string_view text, std::vector<Record>* out,
                  std::string* err) {
  if (text.starts_with("\xef\xbb\xbf")) text.remove_prefix(3);
  Record record{1, {""}};
  int line = 1;
  bool quoted = false;
  for (std::size_t i = 0; i < text.size(); ++i) {
    const char ch = text[i];
    if (quoted) {
      if (ch == '"' && i + 1 < text.size() && text[i + 1] == '"') {
        record.cells.back() += '"';
        ++i;
      } else if (ch == '"') {
        quoted = false;
      } else {
        if (ch == '\n') ++line;
        record.cells.back() += ch;
      }
    } else if (ch == '"') {
      quoted = true;
    } else if (ch == ',') {
      record.cells.emplace_back();
    } else if (ch == '\n' ||
               (ch == '\r' && i + 1 < text.size() && text[i + 1] == '\n')) {
      if (ch == '\r') ++i;
      out->push_back(std::move(record));
      record = Record{++line, {""}};
    } else {
      record.cells.back() += ch;
    }
  }
  if (quoted) {
    *err = "line " + std::to_string(record.line) +
           ": a quoted cell is never closed";
    return false;
  }
  if (!record.Blank()) out->push_back(std::move(record));
  return true;
}

// A section: its header row's columns and the rows under it.
struct Block {
  int header_line = 0;
  std::vector<std::string> columns;  // after "section"
  std::vector<Record> rows;
};

class CsvReader {
 public:
  explicit CsvReader(std::string* err) : err_(err) {}

  // Splits the records into sections; false on a row outside a section, a
  // section given twice or a header with no rows.
  bool Split(const std::vector<Record>& records) {
    std::string current;
    int header_line = 0;
    std::vector<std::string> columns;
    for (const Record& r : records) {
      if (r.Blank()) continue;
      if (r.Cell(0) == "section") {
        if (header_line != 0 && current.empty()) return NoRows(header_line);
        current.clear();
        header_line = r.line;
        columns.assign(r.cells.begin() + 1, r.cells.end());
        while (!columns.empty() && columns.back().empty()) columns.pop_back();
        continue;
      }
      if (header_line == 0) {
        return Fail(r.line,
                    "a row before the first header row (one that "
                    "starts with \"section\")");
      }
      if (current.empty()) {
        current = r.Cell(0);
        if (blocks_.contains(current)) {
          return Fail(r.line, "section " + current + " a second time");
        }
        blocks_[current] = Block{header_line, columns, {}};
        order_.push_back(current);
      } else if (r.Cell(0) != current) {
        return Fail(r.line, "section " + r.Cell(0) + " inside section " +
                                current + " (each needs its header row)");
      }
      blocks_[current].rows.push_back(r);
    }
    if (header_line != 0 && current.empty()) return NoRows(header_line);
    return true;
  }

  // The section `name` with the header `columns`; nullptr (and `err` set
  // unless the section may be missing) when it is not there or its header
  // differs.
  const Block* Take(const std::string& name, Columns columns,
                    bool optional = false) {
    auto it = blocks_.find(name);
    if (it == blocks_.end()) {
      if (!optional) *err_ = "section " + name + ": missing";
      return nullptr;
    }
    used_.insert(name);
    const Block& b = it->second;
    if (!std::equal(b.columns.begin(), b.columns.end(), columns.begin(),
                    columns.end())) {
      std::string want = "section";
      for (const char* c : columns) want += std::string(",") + c;
      Fail(b.header_line,
           "section " + name + ": the header row must be " + want);
      return nullptr;
    }
    return &b;
  }

  // The sections whose names start with `prefix`, in the file's order.
  std::vector<std::string> NamesStartingWith(const std::string& prefix) const {
    std::vector<std::string> names;
    for (const std::string& n : order_) {
      if (n.starts_with(prefix)) names.push_back(n);
    }
    return names;
  }

  // False for the first section no reader took.
  bool AllUsed() {
    for (const std::string& n : order_) {
      if (!used_.contains(n)) {
        return Fail(blocks_[n].rows.front().line, "unknown section " + n);
      }
    }
    return true;
  }

  // "SECTION, row R, column C (line L): why".
  bool BadCell(const std::string& section, const Record& r, int row,
               const char* column, const std::string& why) {
    *err_ = section + ", row " + std::to_string(row) +
            (column != nullptr ? std::string(", column ") + column : "") +
            " (line " + std::to_string(r.line) + "): " + why;
    return false;
  }

  bool Fail(int line, const std::string& why) {
    *err_ = "line " + std::to_string(line) + ": " + why;
    return false;
  }

  std::string* err() { return err_; }

 private:
  bool NoRows(int line) { return Fail(line, "a header row with no rows"); }

  std::string* err_;
  std::map<std::string, Block> blocks_;
  std::vector<std::string> order_;
  std::set<std::string> used_;
};

// An amount cell: blanks around it allowed, then an optional minus, digits
// and at most one point; rounded to the cent as a typed amount is. Empty is
// nullopt.
bool ReadAmount(const std::string& cell, std::optional<double>* out,
                std::string* why) {
  const std::string text = Trimmed(cell);
  out->reset();
  if (text.empty()) return true;
  std::size_t i = text[0] == '-' ? 1 : 0;
  const std::size_t digits_from = i;
  int points = 0;
  for (; i < text.size(); ++i) {
    if (text[i] == '.') {
      ++points;
    } else if (text[i] < '0' || text[i] > '9') {
      break;
    }
  }
  if (i != text.size() || points > 1 || text.size() - digits_from == 0 ||
      text.size() - digits_from == static_cast<std::size_t>(points)) {
    *why = "not an amount (digits, one point, a minus in front)";
    return false;
  }
  const double value = std::strtod(text.c_str(), nullptr);
  if (!AmountInRange(value)) {
    *why = "outside the program's range (-10^12 to 10^12)";
    return false;
  }
  *out = RoundToCents(value);
  return true;
}

// A row's cells from `first` on read as amounts (empty ones as nullopt).
bool ReadAmounts(CsvReader& in, const std::string& section, const Record& r,
                 int row, Columns columns, std::size_t first,
                 std::vector<std::optional<double>>* out) {
  out->assign(columns.size() - first, std::nullopt);
  std::string why;
  for (std::size_t k = first; k < columns.size(); ++k) {
    if (!ReadAmount(r.Cell(k + 1), &(*out)[k - first], &why)) {
      return in.BadCell(section, r, row, columns.begin()[k], why);
    }
  }
  return true;
}

// The Monthly amount of an Annual and Monthly pair: one cell left empty is
// worked out from the other as the screens do; both given must agree.
bool PairMonthly(const std::optional<double>& annual,
                 const std::optional<double>& monthly, double* out,
                 std::string* why) {
  if (monthly) {
    const double twelve = RoundToCents(AnnualFromMonthly(*monthly));
    if (annual && *annual != twelve) {
      *why = "annual and monthly disagree (monthly x 12 is " +
             CsvAmount(twelve) + "): change one and leave the other empty";
      return false;
    }
    *out = *monthly;
  } else {
    *out = annual ? MonthlyFromAnnual(*annual) : 0;
  }
  return true;
}

// How one table is laid out and stored: the amounts of a row (DATA line or
// WORK line) go into the case through `store`.
struct TableShape {
  const char* section;
  int item_rows;  // rows 1..item_rows; a total row after them is not read
  const char* const* row_labels;
  Columns columns;
  WorkLineCounts CaseFile::*counts;
  std::function<std::string&(CaseFile&, int row, int line)> label;
  std::function<bool(CsvReader&, const Record&, int row, int line,
                     const std::vector<std::optional<double>>&, CaseFile&)>
      store;
};

bool ReadLabel(CsvReader& in, const std::string& section, const Record& r,
               int line, std::string* label) {
  if (!LabelFromUtf8(r.Cell(1), label)) {
    return in.BadCell(section, r, line, "label",
                      "a character outside code page 437");
  }
  if (label->size() > kLabelBytes) {
    return in.BadCell(section, r, line, "label", "more than 30 characters");
  }
  return true;
}

bool ReadTable(CsvReader& in, const TableShape& t, CaseFile& c) {
  const Block* b = in.Take(t.section, t.columns);
  if (b == nullptr) return false;
  if (b->rows.size() < static_cast<std::size_t>(t.item_rows) ||
      b->rows.size() > static_cast<std::size_t>(t.item_rows) + 1) {
    return in.Fail(b->header_line, std::string("section ") + t.section + ": " +
                                       std::to_string(t.item_rows) +
                                       " rows and its total expected");
  }
  std::vector<std::optional<double>> amounts;
  for (int row = 1; row <= static_cast<int>(b->rows.size()); ++row) {
    const Record& r = b->rows[static_cast<std::size_t>(row - 1)];
    const std::string want = Trimmed(t.row_labels[row]);
    if (Trimmed(r.Cell(1)) != want) {
      return in.BadCell(t.section, r, row, "label", "must be " + want);
    }
    if (row > t.item_rows) break;  // the total, rebuilt from the rows
    if (!ReadAmounts(in, t.section, r, row, t.columns, 1, &amounts) ||
        !t.store(in, r, row, kDataLine, amounts, c)) {
      return false;
    }
  }
  // The WORK lines: "children work: 3 School Expenses".
  const std::string prefix = std::string(t.section) + kWorkSection;
  for (const std::string& name : in.NamesStartingWith(prefix)) {
    const std::string rest = name.substr(prefix.size());
    const std::size_t space = rest.find(' ');
    int row = 0;
    for (std::size_t i = 0; i < space && i < rest.size() && row <= 100; ++i) {
      row =
          rest[i] >= '0' && rest[i] <= '9' ? row * 10 + (rest[i] - '0') : 1000;
    }
    const Block* w = in.Take(name, t.columns);
    if (w == nullptr) return false;
    if (space == std::string::npos || row < 1 || row > t.item_rows ||
        rest.substr(space + 1) != Trimmed(t.row_labels[row])) {
      return in.Fail(w->rows.front().line,
                     "section " + name + ": not a row that has WORK lines");
    }
    if (w->rows.size() > static_cast<std::size_t>(kWorkLines)) {
      return in.Fail(w->rows[kWorkLines].line,
                     "section " + name + ": more than 20 WORK lines");
    }
    for (int line = 1; line <= static_cast<int>(w->rows.size()); ++line) {
      const Record& r = w->rows[static_cast<std::size_t>(line - 1)];
      std::string label;
      if (!ReadLabel(in, name, r, line, &label) ||
          !ReadAmounts(in, name, r, line, t.columns, 1, &amounts) ||
          !t.store(in, r, row, line, amounts, c)) {
        return false;
      }
      (c.*t.counts)(row) = static_cast<float>(w->rows.size());
      t.label(c, row, line) = label;
    }
  }
  return true;
}

bool ReadDeductions(CsvReader& in, CaseFile& c) {
  const Block* b = in.Take(kDeductionsSection, kDeductionsColumns);
  if (b == nullptr) return false;
  if (b->rows.size() != kTotalDeductionsLine) {
    return in.Fail(b->header_line,
                   "section deductions: 20 rows expected, as export writes");
  }
  DeductionsTable& d = c.deductions_table;
  std::vector<std::optional<double>> amounts;
  for (int line = kTaxYearLine; line <= kTotalDeductionsLine; ++line) {
    const Record& r = b->rows[static_cast<std::size_t>(line - 1)];
    if (Trimmed(r.Cell(1)) != kDeductionLines[line].csv) {
      return in.BadCell(kDeductionsSection, r, line, "label",
                        "must be " + std::string(kDeductionLines[line].csv));
    }
    if (line == kTotalDeductionsLine) break;  // rebuilt from the lines
    if (!ReadAmounts(in, kDeductionsSection, r, line, kDeductionsColumns, 1,
                     &amounts)) {
      return false;
    }
    if (line == kTaxYearLine) {
      // The HERS tax-year cell is the retrieval marker, not a value.
      d(line, kHis) = amounts[0].value_or(0);
      if (!AcceptableTaxYear(d(line, kHis))) {
        return in.BadCell(kDeductionsSection, r, line, "his",
                          "not a tax year the deduction screen takes (up to "
                          "4 digits)");
      }
      continue;
    }
    for (int party : {kHis, kHers}) {
      d(line, party) = amounts[static_cast<std::size_t>(party - 1)].value_or(0);
      if (line == kFilingStatusLine &&
          !AcceptableFilingStatus(d(line, party))) {
        return in.BadCell(kDeductionsSection, r, line,
                          party == kHis ? "his" : "hers",
                          "not a filing status the deduction screen takes "
                          "(1-4, or 0 for none)");
      }
    }
  }
  return true;
}

bool ReadTaxTables(CsvReader& in, CaseFile& c) {
  const Block* b = in.Take(kTaxTablesSection, kTaxTablesColumns);
  if (b == nullptr) return false;
  if (b->rows.size() != kTaxTableRows) {
    return in.Fail(b->header_line,
                   "section tax tables: 15 rows expected, as export writes");
  }
  TaxRateTable& t = c.tax_rate_table;
  std::vector<std::optional<double>> amounts;
  for (int row = 1; row <= kTaxTableRows; ++row) {
    const Record& r = b->rows[static_cast<std::size_t>(row - 1)];
    const std::string want = TaxRowLabel(row);
    if (Trimmed(r.Cell(1)) != want) {
      return in.BadCell(kTaxTablesSection, r, row, "label", "must be " + want);
    }
    if (!ReadAmounts(in, kTaxTablesSection, r, row, kTaxTablesColumns, 1,
                     &amounts)) {
      return false;
    }
    for (int col = 1; col <= kTaxFileColumns; ++col) {
      const std::optional<double>& v =
          amounts[static_cast<std::size_t>(col - 1)];
      // A per-dependent row holds its one amount under "lowest limit".
      if (IsPerDependantRow(row) && col != kPerDependantColumn) {
        if (v) {
          return in.BadCell(kTaxTablesSection, r, row,
                            kTaxTablesColumns.begin()[col],
                            "this row holds only a lowest limit");
        }
        continue;
      }
      t(row, col) = v.value_or(0);
    }
  }
  return true;
}

// Whether the tax tables were loaded; a CSV without the section (written
// before it existed) counts as loaded when its tables hold anything.
bool ReadTablesLoaded(CsvReader& in, CaseFile& c) {
  const Block* b = in.Take(kLoadedSection, {kLoadedColumn}, true);
  if (b == nullptr) {
    if (!in.err()->empty()) return false;
    bool any = false;
    for (int row = 1; row <= kTaxTableRows; ++row) {
      for (int col = 1; col <= kTaxFileColumns; ++col) {
        any = any || c.tax_rate_table(row, col) != 0;
      }
    }
    c.TablesLoadedFlag() = any ? 1 : 0;
    return true;
  }
  const Record& r = b->rows.front();
  const std::string text = Trimmed(r.Cell(1));
  std::optional<double> number;
  std::string why;
  if (text == "yes" || text == "no") {
    c.TablesLoadedFlag() = text == "yes" ? 1 : 0;
  } else if (ReadAmount(text, &number, &why) && number) {
    c.TablesLoadedFlag() = *number;
  } else {
    return in.BadCell(kLoadedSection, r, 1, kLoadedColumn, "not yes or no");
  }
  if (b->rows.size() > 1) {
    return in.Fail(b->rows[1].line, "section tax tables loaded: one row");
  }
  return true;
}

// The one source of each table's layout for the reader.
const TableShape& ChildrenShape() {
  static const TableShape shape{
      kChildrenSection,
      kChildrenTotalRow - 1,
      kChildrenRowLabels,
      kChildrenColumns,
      &CaseFile::children_work_lines,
      [](CaseFile& c, int r, int l) -> std::string& {
        return c.children_labels(r, l);
      },
      [](CsvReader& in, const Record& rec, int row, int line,
         const std::vector<std::optional<double>>& v, CaseFile& c) {
        double monthly = 0;
        std::string why;
        if (!PairMonthly(v[0], v[1], &monthly, &why)) {
          return in.BadCell(rec.Cell(0), rec, line == kDataLine ? row : line,
                            "annual", why);
        }
        c.children_table(row, kMonthly, line) = monthly;
        c.children_table(row, kAnnual, line) = AnnualFromMonthly(monthly);
        return true;
      }};
  return shape;
}

const TableShape& AssetsShape() {
  static const TableShape shape{
      kAssetsSection,
      kNetWorthRow - 1,
      kAssetsRowLabels,
      kAssetsColumns,
      &CaseFile::assets_work_lines,
      [](CaseFile& c, int r, int l) -> std::string& {
        return c.assets_labels(r, l);
      },
      [](CsvReader&, const Record&, int row, int line,
         const std::vector<std::optional<double>>& v, CaseFile& c) {
        for (int o = kCommon; o <= kHersOwner; ++o) {
          c.assets_table(row, o, line) =
              v[static_cast<std::size_t>(o - 1)].value_or(0);
        }
        return true;
      }};
  return shape;
}

const TableShape& FinancialsShape() {
  static const TableShape shape{
      kFinancialsSection,
      kBalanceRow - 1,
      kFinancialsRowLabels,
      kFinancialsColumns,
      &CaseFile::financials_work_lines,
      [](CaseFile& c, int r, int l) -> std::string& {
        return c.financials_labels(r, l);
      },
      [](CsvReader& in, const Record& rec, int row, int line,
         const std::vector<std::optional<double>>& v, CaseFile& c) {
        for (int p = kHis; p <= kHers; ++p) {
          const std::size_t k = static_cast<std::size_t>(p - 1) * 2;
          double monthly = 0;
          std::string why;
          if (!PairMonthly(v[k], v[k + 1], &monthly, &why)) {
            return in.BadCell(rec.Cell(0), rec, line == kDataLine ? row : line,
                              p == kHis ? "his annual" : "hers annual", why);
          }
          c.financials_table(row, p, kMonthly, line) = monthly;
          c.financials_table(row, p, kAnnual, line) =
              AnnualFromMonthly(monthly);
        }
        return true;
      }};
  return shape;
}

}  // namespace

bool CsvToCase(std::string_view text, CaseFile* out, std::string* err) {
  err->clear();
  std::vector<Record> records;
  if (!ParseRecords(text, &records, err)) return false;
  CsvReader in(err);
  if (!in.Split(records)) return false;
  CaseFile c = *out;
  for (const TableShape* t :
       {&ChildrenShape(), &AssetsShape(), &FinancialsShape()}) {
    if (!ReadTable(in, *t, c)) return false;
  }
  if (!ReadDeductions(in, c) || !ReadTaxTables(in, c) ||
      !ReadTablesLoaded(in, c) || !in.AllUsed()) {
    return false;
  }
  if (const int row = MismatchedTransferRow(c)) {
    const Block* b = in.Take(kFinancialsSection, kFinancialsColumns);
    return in.BadCell(kFinancialsSection,
                      b->rows[static_cast<std::size_t>(row - 1)], row, nullptr,
                      std::string(kFinancialsRowLabels[row]) +
                          ": his must be minus hers, as the FINANCIALS "
                          "screen keeps them");
  }
  SettleCarriedSums(c);
  *out = std::move(c);
  return true;
}

}  // namespace halvero
