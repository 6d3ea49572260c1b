#include "files/demo_cases.h"

#include <cmath>
#include <optional>
#include <sstream>

#include "console/data_dirs.h"
#include "console/file_service.h"
#include "files/case_file_io.h"
#include "model/money.h"
#include "model/retrieved_case.h"

namespace halvero {
namespace {

struct Line {
  std::vector<std::string> words;
  std::string rest_after(std::size_t n) const {
    std::string out;
    for (std::size_t i = n; i < words.size(); ++i) {
      if (!out.empty()) out += ' ';
      out += words[i];
    }
    return out;
  }
};

bool Number(const std::string& word, double* out) {
  std::size_t used = 0;
  try {
    *out = std::stod(word, &used);
  } catch (...) {
    return false;
  }
  // Whole cents only, as the screens store them.
  return used == word.size() && std::isfinite(*out) &&
         std::abs(*out * 100 - std::round(*out * 100)) < 1e-6;
}

bool Index(const std::string& word, int low, int high, int* out) {
  double v = 0;
  if (!Number(word, &v) || v != std::floor(v) || v < low || v > high) {
    return false;
  }
  *out = static_cast<int>(v);
  return true;
}

class Builder {
 public:
  explicit Builder(DemoCase* demo) : d_(*demo) { PutRowLabels(d_.case_file); }

  // The next free WORK line of a row, or 0 when all twenty are used.
  static int NextLine(int* used) { return *used < kWorkLines ? ++*used : 0; }

  bool Children(const Line& l, std::string* err) {
    int row = 0;
    if (l.words.size() < 3 || !Index(l.words[1], 1, 8, &row)) {
      return Fail("children needs a row 1-8", err);
    }
    CaseFile& c = d_.case_file;
    double m = 0;
    if (l.words[2] == "work") {
      const int line = NextLine(&children_used_[row]);
      if (l.words.size() < 5 || !Number(l.words[3], &m) || line == 0) {
        return Fail("children work needs an amount and a label", err);
      }
      c.children_table(row, kMonthly, line) = m;
      c.children_table(row, kAnnual, line) = AnnualFromMonthly(m);
      c.children_labels(row, line) = l.rest_after(4);
      return true;
    }
    if (l.words.size() != 3 || !Number(l.words[2], &m)) {
      return Fail("children needs one amount", err);
    }
    c.children_table(row, kMonthly, kDataLine) = m;
    c.children_table(row, kAnnual, kDataLine) = AnnualFromMonthly(m);
    return true;
  }

  bool Assets(const Line& l, std::string* err) {
    int row = 0;
    if (l.words.size() < 3 || !Index(l.words[1], 1, 11, &row)) {
      return Fail("assets needs a row 1-11", err);
    }
    const bool work = l.words[2] == "work";
    const std::size_t first = work ? 3 : 2;
    double v[3] = {};
    if (l.words.size() < first + 3 || (!work && l.words.size() != 5) ||
        (work && l.words.size() < 7)) {
      return Fail("assets needs Common, His and Hers amounts", err);
    }
    for (int o = 0; o < 3; ++o) {
      if (!Number(l.words[first + o], &v[o])) return Fail("bad amount", err);
    }
    int line = kDataLine;
    if (work && (line = NextLine(&assets_used_[row])) == 0) {
      return Fail("more than 20 WORK lines", err);
    }
    for (int o = 0; o < 3; ++o)
      d_.case_file.assets_table(row, o + 1, line) = v[o];
    if (work) d_.case_file.assets_labels(row, line) = l.rest_after(6);
    return true;
  }

  bool Financials(const Line& l, std::string* err) {
    int row = 0;
    if (l.words.size() < 3 || !Index(l.words[1], 1, 20, &row)) {
      return Fail("financials needs a row 1-20", err);
    }
    const bool work = l.words[2] == "work";
    const std::size_t first = work ? 3 : 2;
    if ((!work && l.words.size() != 4) || (work && l.words.size() < 6)) {
      return Fail("financials needs HIS and HERS amounts", err);
    }
    double v[2] = {};
    for (int p = 0; p < 2; ++p) {
      if (!Number(l.words[first + p], &v[p])) return Fail("bad amount", err);
    }
    int line = kDataLine;
    if (work && (line = NextLine(&financials_used_[row])) == 0) {
      return Fail("more than 20 WORK lines", err);
    }
    for (int p = 0; p < 2; ++p) {
      d_.case_file.financials_table(row, p + 1, kMonthly, line) = v[p];
      d_.case_file.financials_table(row, p + 1, kAnnual, line) =
          AnnualFromMonthly(v[p]);
    }
    if (work) d_.case_file.financials_labels(row, line) = l.rest_after(5);
    return true;
  }

  bool Deduction(const Line& l, std::string* err) {
    int line = 0;
    double his = 0, hers = 0;
    if (l.words.size() < 3 || !Index(l.words[1], 1, 19, &line) ||
        !Number(l.words[2], &his)) {
      return Fail("deduction needs a line 1-19 and amounts", err);
    }
    if (line == 1 ? l.words.size() != 3
                  : l.words.size() != 4 || !Number(l.words[3], &hers)) {
      return Fail("deduction line 1 takes HIS only, others HIS and HERS", err);
    }
    d_.case_file.deductions_table(line, kHis) = his;
    if (line != 1) d_.case_file.deductions_table(line, kHers) = hers;
    return true;
  }

  bool Tax(const Line& l, std::string* err) {
    int row = 0;
    if (l.words.size() != 8 || !Index(l.words[1], 1, 15, &row)) {
      return Fail("tax needs a row 1-15 and six numbers", err);
    }
    for (int col = 1; col <= 6; ++col) {
      if (!Number(l.words[1 + col], &d_.case_file.tax_rate_table(row, col))) {
        return Fail("bad number", err);
      }
    }
    return true;
  }

  // DATA amounts of rows with WORK lines, totals, signs and counts.
  void Finish() {
    CaseFile& c = d_.case_file;
    for (int r = 1; r <= 8; ++r) {
      if (children_used_[r] == 0) continue;
      for (int p = kAnnual; p <= kMonthly; ++p) {
        c.children_table(r, p, kDataLine) =
            Sum(children_used_[r],
                [&](int line) { return c.children_table(r, p, line); });
      }
    }
    for (int r = 1; r <= 11; ++r) {
      if (assets_used_[r] == 0) continue;
      for (int o = kCommon; o <= kHersOwner; ++o) {
        c.assets_table(r, o, kDataLine) = Sum(assets_used_[r], [&](int line) {
          return c.assets_table(r, o, line);
        });
      }
    }
    for (int r = 1; r <= 20; ++r) {
      if (financials_used_[r] == 0) continue;
      for (int p = kHis; p <= kHers; ++p) {
        for (int t = kAnnual; t <= kMonthly; ++t) {
          c.financials_table(r, p, t, kDataLine) =
              Sum(financials_used_[r],
                  [&](int line) { return c.financials_table(r, p, t, line); });
        }
      }
    }
    RebuildRetrievedCase(c);
    ComputeWorkLineCounts(c);
  }

 private:
  template <typename F>
  static double Sum(int lines, F amount) {
    double sum = 0;
    for (int line = 1; line <= lines; ++line) sum += amount(line);
    return std::round(sum * 100) / 100;
  }
  static bool Fail(const char* what, std::string* err) {
    *err = what;
    return false;
  }

  DemoCase& d_;
  int children_used_[9] = {};
  int assets_used_[12] = {};
  int financials_used_[21] = {};
};

}  // namespace

bool ParseDemoCases(std::string_view text, std::vector<DemoCase>* cases,
                    std::string* err) {
  cases->clear();
  std::vector<Builder> builders;
  builders.reserve(16);
  std::istringstream in{std::string(text)};
  std::string raw;
  int number = 0;
  auto fail = [&](const std::string& what) {
    *err = "line " + std::to_string(number) + ": " + what;
    return false;
  };
  // Builders point into `cases`; keep its elements in place.
  cases->reserve(16);
  while (std::getline(in, raw)) {
    ++number;
    const std::size_t hash = raw.find('#');
    if (hash != std::string::npos) raw.resize(hash);
    Line l;
    std::istringstream words(raw);
    for (std::string w; words >> w;) l.words.push_back(w);
    if (l.words.empty()) continue;
    const std::string& what = l.words[0];
    if (what == "case") {
      if (l.words.size() != 2) return fail("case needs one file name");
      if (cases->size() == 16) return fail("too many cases");
      cases->push_back(DemoCase{l.words[1], "", CaseFile()});
      builders.emplace_back(&cases->back());
      continue;
    }
    if (builders.empty()) return fail("statement before the first case");
    Builder& b = builders.back();
    std::string why;
    bool ok = true;
    if (what == "codeword") {
      cases->back().codeword = l.rest_after(1);
    } else if (what == "children") {
      ok = b.Children(l, &why);
    } else if (what == "assets") {
      ok = b.Assets(l, &why);
    } else if (what == "financials") {
      ok = b.Financials(l, &why);
    } else if (what == "deduction") {
      ok = b.Deduction(l, &why);
    } else if (what == "tax") {
      ok = b.Tax(l, &why);
    } else {
      ok = false;
      why = "unknown statement \"" + what + "\"";
    }
    if (!ok) return fail(why);
  }
  for (Builder& b : builders) b.Finish();
  return true;
}

bool WriteDemoCaseFiles(const std::string& data_dir, std::string* err) {
  const std::string source = data_dir + "/demo_cases.txt";
  std::string text;
  const FileStatus read = ReadWholeFile(source, 1 << 20, &text);
  if (!read.ok()) {
    *err = source + ": " + read.message;
    return false;
  }
  std::vector<DemoCase> cases;
  if (!ParseDemoCases(text, &cases, err)) {
    *err = source + ": " + *err;
    return false;
  }
  for (const DemoCase& d : cases) {
    const std::string name = JoinPaths(data_dir, d.file_name);
    const FileStatus written =
        WriteFileSafely(name, WriteCaseFile(d.codeword, d.case_file));
    if (!written.ok()) {
      *err = name + ": " + written.message;
      return false;
    }
  }
  return true;
}

bool IsProtectedCaseFile(const std::string& path) {
  if (IsProtectedCaseName(PathStem(path))) return true;
  const std::string target = LinkTargetPath(path);
  if (IsProtectedCaseName(PathStem(target))) return true;
  const std::optional<FileIdentity> identity = IdentityOf(path);
  if (!identity) return false;
  std::vector<std::string> dirs = {ParentDirectory(AbsolutePath(path)),
                                   ParentDirectory(target)};
  for (const std::string& shipped : ShippedDataDirs()) dirs.push_back(shipped);
  for (const std::string& dir : dirs) {
    for (const char* demo : {"EXAMPLE.ATT", "SAMPLE.ATT"}) {
      const std::string found = FindFileIgnoringCase(dir, demo);
      if (!found.empty() && IdentityOf(JoinPaths(dir, found)) == identity) {
        return true;
      }
    }
  }
  return false;
}

}  // namespace halvero
