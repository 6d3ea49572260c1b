#include "model/support_pack.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <nlohmann/json.hpp>

#include "console/data_dirs.h"
#include "console/file_service.h"

namespace halvero {
namespace {

using nlohmann::json;

// The schedule makes a pack of some 60 KB; anything far larger is not one.
constexpr std::size_t kMaxPackBytes = 1 << 20;
constexpr double kMaxAmount = 1e9;  // dollars
constexpr double kMaxNumber = 1e6;  // nights, hours, multipliers
constexpr int kMaxRows = 2000;
constexpr std::size_t kMaxSourceLength = 1000;

enum class Shape { kScalar, kList, kRows };

// What a rule holds. `columns` gives each column's kind: 'a' an amount in
// dollars, 's' a share from 0 to 1, 'n' a plain number; upper case allows
// null ("no limit"), only in a row's first column and only in the last row.
// A list uses its one kind for every item.
struct RuleSpec {
  const char* name;
  Shape shape;
  const char* columns;
  int min_count = 1;
  int max_count = 1;
  bool ascending = false;  // rows: first column strictly rising
  // What the figures of one entry must be together, beyond each in its
  // range; null when nothing more.
  bool (*together)(const RuleEntry& entry, const std::string& what,
                   std::string* err) = nullptr;
};

// California's fraction, base + TN / divisor + numerator / TN on each
// row's range of total net income TN, is a share of that income at every
// income: 0 to 1. No term falls below 0, and the sum is largest at an end
// of a row's range, so both ends are checked; the last row, open above,
// may not grow with the income, and no income may be above every row.
bool FractionsAShare(const RuleEntry& e, const std::string& what,
                     std::string* err) {
  double low = 1;  // a dollar: no income divides by nothing
  for (std::size_t i = 0; i < e.rows.size(); ++i) {
    const std::vector<Figure>& row = e.rows[i];
    const std::string row_name = what + " row " + std::to_string(i + 1);
    const bool last = i + 1 == e.rows.size();
    if (last && !row[0].none) {
      *err = row_name + ": the last row must be open above (null)";
      return false;
    }
    if (row[0].none && row[2].num != 0) {
      *err = row_name +
             ": open above, its fraction may not grow with the "
             "income (a divisor of 0)";
      return false;
    }
    auto fraction = [&row](double tn) {
      double f = row[1].value;
      if (row[2].num != 0) f += tn / row[2].value;
      if (row[3].num != 0) f += row[3].value / tn;
      return f;
    };
    const double high = row[0].none ? kMaxAmount : row[0].value;
    if (fraction(low) > 1 || fraction(high) > 1) {
      *err = row_name + ": the fraction passes 1 on its incomes";
      return false;
    }
    low = high;
  }
  return true;
}

// The children multipliers: 1 for one child, never less for more children,
// and never more than ten times a child's.
bool MultipliersRising(const RuleEntry& e, const std::string& what,
                       std::string* err) {
  const std::vector<Figure>& list = e.rows.at(0);
  for (std::size_t i = 0; i < list.size(); ++i) {
    const double m = list[i].value;
    if ((i == 0 && m != 1) || (i > 0 && m < list[i - 1].value) || m > 10) {
      *err = what + " item " + std::to_string(i + 1) +
             ": multipliers start at 1 for one child and rise, up to 10";
      return false;
    }
  }
  return true;
}

constexpr RuleSpec kPercentageRules[] = {
    {"maintenance_cap", Shape::kScalar, "a"},
    {"maintenance_rates_with_child_support", Shape::kList, "s", 2, 2},
    {"maintenance_rates_without_child_support", Shape::kList, "s", 2, 2},
    {"maintenance_combined_share", Shape::kScalar, "s"},
    {"maintenance_duration", Shape::kRows, "Nss", 1, 10, true},
    {"self_support_reserve", Shape::kScalar, "a"},
    {"poverty_guideline", Shape::kScalar, "a"},
    {"child_support_cap", Shape::kScalar, "a"},
    {"child_support_rates", Shape::kList, "s", 1, 10},
    {"low_income_monthly", Shape::kList, "a", 2, 2},
};

constexpr RuleSpec kFormulaRules[] = {
    {"fraction_table", Shape::kRows, "Asnn", 1, 20, true, FractionsAShare},
    {"children_multipliers", Shape::kList, "n", 1, 20, false,
     MultipliersRising},
    {"minimum_wage_hourly", Shape::kScalar, "a"},
    {"full_time_hours_yearly", Shape::kScalar, "n"},
};

constexpr RuleSpec kIncomeSharesRules[] = {
    {"schedule", Shape::kRows, "aaaaaaa", 1, kMaxRows, true},
    {"schedule_shaded_through", Shape::kList, "a", 6, 6},
    {"shared_custody_nights", Shape::kScalar, "n"},
    {"shared_multiplier", Shape::kScalar, "n"},
    {"shared_adjustment", Shape::kRows, "nns", 0, 20, true},
};

constexpr RuleSpec kMaintenanceRules[] = {
    {"income_limit", Shape::kScalar, "a"},
    {"maintenance_rates", Shape::kList, "s", 2, 2},
    {"maintenance_combined_share", Shape::kScalar, "s"},
    {"duration_factors", Shape::kRows, "ns", 1, 40, true},
};

struct FamilySpec {
  const char* name;
  SupportFamily family;
  const RuleSpec* rules;
  std::size_t count;
};

template <std::size_t N>
constexpr FamilySpec Family(const char* name, SupportFamily f,
                            const RuleSpec (&rules)[N]) {
  return {name, f, rules, N};
}

constexpr FamilySpec kFamilies[] = {
    Family("percentage", SupportFamily::kPercentage, kPercentageRules),
    Family("formula", SupportFamily::kFormula, kFormulaRules),
    Family("income_shares", SupportFamily::kIncomeShares, kIncomeSharesRules),
    Family("maintenance", SupportFamily::kMaintenance, kMaintenanceRules),
};

bool ReadFigure(const json& v, char kind, const std::string& what, Figure* out,
                std::string* err) {
  const char k = static_cast<char>(std::tolower(kind));
  if (v.is_null() && kind != k) {
    out->none = true;
    return true;
  }
  if (k == 's' && v.is_array()) {
    // An exact fraction [numerator, denominator].
    if (v.size() != 2 || !v[0].is_number_integer() ||
        !v[1].is_number_integer() || v[0].get<std::int64_t>() < 0 ||
        v[1].get<std::int64_t>() <= 0 ||
        v[0].get<std::int64_t>() > v[1].get<std::int64_t>() ||
        v[1].get<std::int64_t>() > kPpm) {
      *err = what + ": a fraction is [numerator, denominator], 0 to 1";
      return false;
    }
    out->num = v[0].get<std::int64_t>();
    out->den = v[1].get<std::int64_t>();
    out->value = static_cast<double>(out->num) / static_cast<double>(out->den);
    return true;
  }
  if (!v.is_number() || !std::isfinite(v.get<double>())) {
    *err = what + " is not a number";
    return false;
  }
  const double d = v.get<double>();
  const double top = k == 'a' ? kMaxAmount : k == 's' ? 1 : kMaxNumber;
  if (d < 0 || d > top) {
    *err = what + " is out of range (0 to " +
           (k == 's' ? std::string("1, a share: 0.17 is 17 %")
                     : std::to_string(static_cast<long long>(top))) +
           ")";
    return false;
  }
  out->value = d;
  if (k == 'a') {
    out->num = std::llround(d * 100);
    out->den = 100;
  } else {
    out->num = std::llround(d * kPpm);
    out->den = kPpm;
  }
  return true;
}

bool ReadValue(const json& v, const RuleSpec& layout, const std::string& what,
               RuleEntry* entry, std::string* err) {
  entry->rows.clear();
  if (layout.shape == Shape::kScalar) {
    Figure f;
    if (!ReadFigure(v, layout.columns[0], what, &f, err)) return false;
    entry->rows = {{f}};
    return true;
  }
  if (!v.is_array()) {
    *err = what + " must be a list";
    return false;
  }
  const auto count = static_cast<int>(v.size());
  if (count < layout.min_count || count > layout.max_count) {
    *err = what + " must hold " + std::to_string(layout.min_count) +
           (layout.min_count == layout.max_count
                ? ""
                : " to " + std::to_string(layout.max_count)) +
           (layout.shape == Shape::kList ? " numbers" : " rows");
    return false;
  }
  if (layout.shape == Shape::kList) {
    std::vector<Figure> list;
    for (int i = 0; i < count; ++i) {
      Figure f;
      if (!ReadFigure(v[i], layout.columns[0],
                      what + " item " + std::to_string(i + 1), &f, err)) {
        return false;
      }
      list.push_back(f);
    }
    entry->rows = {list};
    return true;
  }
  const std::size_t width = std::string_view(layout.columns).size();
  for (int i = 0; i < count; ++i) {
    const std::string row_name = what + " row " + std::to_string(i + 1);
    if (!v[i].is_array() || v[i].size() != width) {
      *err = row_name + " must hold " + std::to_string(width) + " numbers";
      return false;
    }
    std::vector<Figure> row;
    for (std::size_t c = 0; c < width; ++c) {
      Figure f;
      const char kind =
          c == 0 && i + 1 == count
              ? layout.columns[c]
              : static_cast<char>(std::tolower(layout.columns[c]));
      if (!ReadFigure(v[i][c], kind, row_name, &f, err)) return false;
      row.push_back(f);
    }
    if (layout.ascending && i > 0 && !row[0].none &&
        row[0].value <= entry->rows.back()[0].value) {
      *err = row_name + " does not rise above the row before it";
      return false;
    }
    entry->rows.push_back(std::move(row));
  }
  return true;
}

bool ReadDate(const json& effective, const char* key, const std::string& what,
              std::optional<SupportDate>* out, std::string* err) {
  const auto it = effective.find(key);
  if (it == effective.end()) {
    *err = what + ": effective has no \"" + key + "\" (a date or null)";
    return false;
  }
  if (it->is_null()) return true;
  if (!it->is_string() || !(*out = ParseSupportDate(it->get<std::string>()))) {
    *err = what + ": effective " + key +
           " is not a date from 1900 on (YYYY-MM-DD)";
    return false;
  }
  return true;
}

bool ReadSource(const json& j, const std::string& what, std::string* out,
                std::string* err) {
  const auto it = j.find("source");
  if (it == j.end() || !it->is_string() || it->get<std::string>().empty() ||
      it->get<std::string>().size() > kMaxSourceLength) {
    *err = what + ": source is missing (where the figures come from)";
    return false;
  }
  *out = it->get<std::string>();
  return true;
}

bool ReadRule(const json& entries, const RuleSpec& layout,
              std::vector<RuleEntry>* out, std::string* err) {
  const std::string name = layout.name;
  if (!entries.is_array() || entries.empty() || entries.size() > 100) {
    *err = name + " must be a list of dated entries";
    return false;
  }
  for (std::size_t i = 0; i < entries.size(); ++i) {
    const json& e = entries[i];
    const std::string what = name + " entry " + std::to_string(i + 1);
    if (!e.is_object()) {
      *err = what + " is not an object";
      return false;
    }
    RuleEntry entry;
    const auto effective = e.find("effective");
    if (effective == e.end() || !effective->is_object()) {
      *err = what + " has no effective {\"from\", \"to\"}";
      return false;
    }
    if (!ReadDate(*effective, "from", what, &entry.from, err) ||
        !ReadDate(*effective, "to", what, &entry.to, err)) {
      return false;
    }
    if (entry.from && entry.to && entry.from->Key() > entry.to->Key()) {
      *err = what + ": effective from is after to";
      return false;
    }
    if (!ReadSource(e, what, &entry.source, err)) return false;
    const auto value = e.find("value");
    if (value == e.end()) {
      *err = what + " has no value";
      return false;
    }
    if (!ReadValue(*value, layout, what, &entry, err)) return false;
    if (layout.together != nullptr && !layout.together(entry, what, err)) {
      return false;
    }
    out->push_back(std::move(entry));
  }
  std::sort(
      out->begin(), out->end(), [](const RuleEntry& a, const RuleEntry& b) {
        return (a.from ? a.from->Key() : 0) < (b.from ? b.from->Key() : 0);
      });
  for (std::size_t i = 1; i < out->size(); ++i) {
    const RuleEntry& before = (*out)[i - 1];
    const RuleEntry& after = (*out)[i];
    if (!before.to || !after.from || before.to->Key() >= after.from->Key()) {
      *err = name + ": two entries are in force on the same day";
      return false;
    }
  }
  return true;
}

bool IsStateCode(const std::string& s) {
  return s.size() == 2 && std::isupper(static_cast<unsigned char>(s[0])) &&
         std::isupper(static_cast<unsigned char>(s[1]));
}

std::string BaseName(const std::string& path) {
  const std::size_t slash = path.rfind('/');
  return slash == std::string::npos ? path : path.substr(slash + 1);
}

constexpr int kDaysBefore[] = {0,   31,  59,  90,  120, 151,
                               181, 212, 243, 273, 304, 334};

bool IsLeap(int y) { return (y % 4 == 0 && y % 100 != 0) || y % 400 == 0; }

long DayNumber(const SupportDate& d) {
  const long y = d.year - 1;
  long n = y * 365 + y / 4 - y / 100 + y / 400;
  n += kDaysBefore[d.month - 1] + d.day;
  if (d.month > 2 && IsLeap(d.year)) ++n;
  return n;
}

}  // namespace

std::string SupportDate::Text() const {
  char text[16];
  std::snprintf(text, sizeof text, "%04d-%02d-%02d", year, month, day);
  return text;
}

std::optional<SupportDate> ParseSupportDate(std::string_view text) {
  if (text.size() != 10 || text[4] != '-' || text[7] != '-') return {};
  for (std::size_t i : {0, 1, 2, 3, 5, 6, 8, 9}) {
    if (text[i] < '0' || text[i] > '9') return {};
  }
  auto num = [&](std::size_t at, std::size_t len) {
    int v = 0;
    for (std::size_t i = at; i < at + len; ++i) v = v * 10 + (text[i] - '0');
    return v;
  };
  SupportDate d{num(0, 4), num(5, 2), num(8, 2)};
  static constexpr int kMonthDays[] = {31, 28, 31, 30, 31, 30,
                                       31, 31, 30, 31, 30, 31};
  if (d.year < 1900 || d.month < 1 || d.month > 12 || d.day < 1) return {};
  const int days = kMonthDays[d.month - 1] + (d.month == 2 && IsLeap(d.year));
  if (d.day > days) return {};
  return d;
}

int DaysBetween(const SupportDate& from, const SupportDate& to) {
  return static_cast<int>(DayNumber(to) - DayNumber(from));
}

bool RuleEntry::Holds(const SupportDate& d) const {
  return (!from || from->Key() <= d.Key()) && (!to || d.Key() <= to->Key());
}

const RuleEntry* SupportPack::At(const std::string& rule,
                                 const SupportDate& d) const {
  const auto it = rules.find(rule);
  if (it == rules.end()) return nullptr;
  for (const RuleEntry& e : it->second) {
    if (e.Holds(d)) return &e;
  }
  return nullptr;
}

bool ReadSupportPack(std::string_view json_text, SupportPack* pack,
                     std::string* err) {
  json j;
  try {
    j = json::parse(json_text);
  } catch (const json::exception& e) {
    // A number past a double's range (1e400) is refused as out of range,
    // not as a parse error: either is one line.
    std::string what = e.what();
    const std::size_t tag_end = what.find("] ");
    if (tag_end != std::string::npos) what.erase(0, tag_end + 2);
    *err = "not valid JSON: " + what;
    return false;
  }
  if (!j.is_object()) {
    *err = "not a support pack: no JSON object";
    return false;
  }
  SupportPack p;
  const auto state = j.find("state");
  if (state == j.end() || !state->is_string() ||
      !IsStateCode(state->get<std::string>())) {
    *err = "state must be a two-letter code in capitals";
    return false;
  }
  p.state = state->get<std::string>();
  const auto name = j.find("name");
  if (name == j.end() || !name->is_string() ||
      name->get<std::string>().empty() ||
      name->get<std::string>().size() > kMaxSourceLength) {
    *err = "name is missing (the guideline's name)";
    return false;
  }
  p.name = name->get<std::string>();
  if (!ReadSource(j, "pack", &p.source, err)) return false;
  const auto family = j.find("family");
  const FamilySpec* kind = nullptr;
  if (family != j.end() && family->is_string()) {
    for (const FamilySpec& f : kFamilies) {
      if (*family == f.name) kind = &f;
    }
  }
  if (kind == nullptr) {
    *err =
        "family must be \"percentage\", \"formula\", \"income_shares\" or "
        "\"maintenance\"";
    return false;
  }
  p.family = kind->family;
  p.family_name = kind->name;
  const auto rules = j.find("rules");
  if (rules == j.end() || !rules->is_object()) {
    *err = "rules is missing";
    return false;
  }
  for (std::size_t i = 0; i < kind->count; ++i) {
    const RuleSpec& rule = kind->rules[i];
    const auto it = rules->find(rule.name);
    if (it == rules->end()) {
      *err = std::string(rule.name) + " is missing";
      return false;
    }
    if (!ReadRule(*it, rule, &p.rules[rule.name], err)) return false;
  }
  for (const auto& [key, value] : rules->items()) {
    (void)value;
    if (!p.rules.contains(key)) {
      *err = "rule \"" + key + "\" is not one of a " + p.family_name +
             " guideline's";
      return false;
    }
  }
  p.path = pack->path;
  *pack = std::move(p);
  return true;
}

const SupportPack* SupportPacks::ForState(std::string_view state) const {
  for (const SupportPack& p : packs) {
    if (p.state == state) return &p;
  }
  return nullptr;
}

std::vector<std::string> SupportPackDirs() {
  return PackDirs(kSupportDirVariable, "support");
}

SupportPacks LoadSupportPacks(const std::vector<std::string>& dirs) {
  SupportPacks found;
  std::vector<SupportPack> read;
  std::vector<PackKey> keys;
  for (PackText& file :
       ScanPackDirectories(dirs, ".json", kMaxPackBytes, &found.problems)) {
    SupportPack pack;
    pack.path = file.path;
    std::string reason;
    if (!ReadSupportPack(file.text, &pack, &reason)) {
      found.problems.push_back({file.path, reason});
      continue;
    }
    keys.push_back({file.dir_index, pack.state, file.path});
    read.push_back(std::move(pack));
  }
  const std::vector<bool> used = ChoosePacks(
      keys, [](const std::string& state) { return "the state " + state; },
      &found.problems);
  for (std::size_t i = 0; i < read.size(); ++i) {
    if (used[i]) found.packs.push_back(std::move(read[i]));
  }
  std::sort(found.packs.begin(), found.packs.end(),
            [](const SupportPack& a, const SupportPack& b) {
              return a.state < b.state;
            });
  return found;
}

std::string SupportPackProblemText(const PackProblem& problem) {
  return "support pack " + BaseName(problem.path) +
         " skipped: " + problem.reason;
}

}  // namespace halvero
