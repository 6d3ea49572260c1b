#include "model/case_additions.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <nlohmann/json.hpp>

#include "console/cp437.h"
#include "console/visible_text.h"
#include "model/deduction_lines.h"
#include "model/money.h"
#include "model/settlement.h"

namespace halvero {
namespace {

using nlohmann::json;
using nlohmann::ordered_json;

// Just under the amount limit, in cents: every amount a case can hold.
constexpr AdditionCents kMaxCents = 99'999'999'999'999;

constexpr std::array<std::string_view, 51> kStateCodes = {
    "AK", "AL", "AR", "AZ", "CA", "CO", "CT", "DC", "DE", "FL", "GA",
    "HI", "IA", "ID", "IL", "IN", "KS", "KY", "LA", "MA", "MD", "ME",
    "MI", "MN", "MO", "MS", "MT", "NC", "ND", "NE", "NH", "NJ", "NM",
    "NV", "NY", "OH", "OK", "OR", "PA", "RI", "SC", "SD", "TN", "TX",
    "UT", "VA", "VT", "WA", "WI", "WV", "WY"};

const char* const kPartyKeys[] = {"", "his", "hers"};
const char* const kPartyWords[] = {"", "HIS", "HERS"};

struct TaxRowKey {
  std::string_view name;
  TaxRowSource TaxRowSources::*field;
};
constexpr TaxRowKey kTaxRowKeys[] = {
    {"federal", &TaxRowSources::federal},
    {"state", &TaxRowSources::state},
    {"fica", &TaxRowSources::fica},
    {"half_self_employment_tax", &TaxRowSources::half_se},
};
// By TaxRowSource.
constexpr std::string_view kSourceWords[] = {"", "follows", "typed"};

TaxRowSource* TaxRowField(TaxRowSources& t, std::string_view name) {
  for (const TaxRowKey& k : kTaxRowKeys) {
    if (k.name == name) return &(t.*(k.field));
  }
  return nullptr;
}

bool ParseSource(std::string_view word, TaxRowSource* source) {
  for (int i = 0; i < 3; ++i) {
    if (word == kSourceWords[i]) {
      *source = static_cast<TaxRowSource>(i);
      return true;
    }
  }
  return false;
}

std::string Quoted(std::string_view text) {
  return "\"" + VisibleText(text) + "\"";
}

bool ParseInt(std::string_view text, int* value) {
  if (text.empty()) return false;
  const char* end = text.data() + text.size();
  auto [ptr, ec] = std::from_chars(text.data(), end, *value);
  return ec == std::errc() && ptr == end;
}

bool YearAllowed(int year) {
  return year == 0 || (year >= kEarliestYear && year <= kLatestYear);
}

std::string CheckYear(const std::string& key, int year) {
  if (YearAllowed(year)) return "";
  return key + ": " + std::to_string(year) + " is not a year " +
         std::to_string(kEarliestYear) + "-" + std::to_string(kLatestYear);
}

std::string CheckState(const std::string& key, const std::string& code) {
  if (code.empty() || IsStateCode(code)) return "";
  return key + ": " + Quoted(code) +
         " is not a state code (two letters of a US state or DC)";
}

std::string CheckAmount(const std::string& key, AdditionCents cents) {
  if (cents >= 0 && cents <= kMaxCents) return "";
  return key + ": the amount is not 0 to 999,999,999,999.99";
}

std::string PercentText(double percent) {
  const auto hundredths = std::llround(percent * 100);
  std::string text = std::to_string(hundredths / 100);
  if (hundredths % 100 != 0) {
    const auto part = hundredths % 100;
    text += "." + std::to_string(part / 10);
    if (part % 10 != 0) text += std::to_string(part % 10);
  }
  return text;
}

// --- The key setter's pieces.

std::vector<std::string_view> SplitKey(std::string_view key) {
  std::vector<std::string_view> parts;
  std::size_t start = 0;
  while (true) {
    const auto dot = key.find('.', start);
    parts.push_back(key.substr(start, dot - start));
    if (dot == std::string_view::npos) break;
    start = dot + 1;
  }
  return parts;
}

int PartyOfKey(std::string_view word) {
  if (word == "his") return kHis;
  if (word == "hers") return kHers;
  return 0;
}

bool ParseYearText(std::string_view value, int* year) {
  if (value.empty()) {
    *year = 0;
    return true;
  }
  return ParseInt(value, year) && *year >= kEarliestYear &&
         *year <= kLatestYear;
}

std::string UpperAscii(std::string_view text) {
  std::string out(text);
  for (char& ch : out) {
    if (ch >= 'a' && ch <= 'z') ch = static_cast<char>(ch - 'a' + 'A');
  }
  return out;
}

AdditionCents* IncomeKindField(IncomeKinds& k, std::string_view name) {
  if (name == "self_employment") return &k.self_employment;
  if (name == "interest_dividends") return &k.interest_dividends;
  if (name == "qualified_dividends_gains") return &k.qualified_dividends_gains;
  return nullptr;
}

AdditionCents* SupportAmountField(SupportFacts& s, std::string_view name) {
  if (name == "child_care") return &s.child_care;
  if (name == "health_insurance") return &s.health_insurance;
  if (name == "extraordinary_medical") return &s.extraordinary_medical;
  return nullptr;
}

CalendarDate* SupportDateField(SupportFacts& s, std::string_view name) {
  if (name == "married") return &s.married;
  if (name == "separated") return &s.separated;
  return nullptr;
}

// Applies one key to `a`; "" or why the value or key is refused.
std::string ApplyKey(CaseAdditions& a, const std::string& key,
                     std::string_view value) {
  const auto parts = SplitKey(key);
  const auto bad_value = [&](std::string_view what) {
    return key + ": " + Quoted(value) + " is not " + std::string(what);
  };
  const auto& head = parts[0];
  if (parts.size() == 2 &&
      (head == "names" || head == "born" || head == "tax_state")) {
    const int party = PartyOfKey(parts[1]);
    if (party == 0) return "";  // unknown key, reported by the caller
    if (head == "names") {
      if (auto problem = CheckName(value); !problem.empty()) {
        return key + ": " + problem;
      }
      a.names(party) = std::string(value);
    } else if (head == "born") {
      if (!ParseYearText(value, &a.born(party))) {
        return bad_value("a year " + std::to_string(kEarliestYear) + "-" +
                         std::to_string(kLatestYear));
      }
    } else {
      const auto code = UpperAscii(value);
      if (!code.empty() && !IsStateCode(code)) {
        return bad_value("a state code (two letters of a US state or DC)");
      }
      a.tax_state(party) = code;
    }
    return "";
  }
  if (parts.size() == 1 && head == "state") {
    const auto code = UpperAscii(value);
    if (!code.empty() && !IsStateCode(code)) {
      return bad_value("a state code (two letters of a US state or DC)");
    }
    a.state = code;
    return "";
  }
  if (parts.size() == 1 && head == "target_share") {
    double percent = kDefaultCaseTargetShare;
    if (!value.empty() && (!ParseTargetShare(std::string(value), &percent) ||
                           !TargetShareAllowed(percent))) {
      return bad_value("a share of 0 to 100 percent");
    }
    a.target_share = percent;
    return "";
  }
  if (head == "children" && (parts.size() == 2 || parts.size() == 3)) {
    int index = -1;
    if (!ParseInt(parts[1], &index) || index < 0) return "";
    const int count = static_cast<int>(a.children.size());
    if (parts.size() == 2) {
      if (!value.empty()) return bad_value("empty (to drop the child)");
      if (index >= count) return key + ": there is no such child";
      a.children.erase(a.children.begin() + index);
      return "";
    }
    if (index > count) {
      return key + ": children are numbered from 0 without gaps";
    }
    if (index == count) {
      if (count >= kMaxChildren) {
        return key + ": a case lists at most " + std::to_string(kMaxChildren) +
               " children";
      }
      a.children.emplace_back();
    }
    AdditionsChild& child = a.children[static_cast<std::size_t>(index)];
    const auto& field = parts[2];
    if (field == "born") {
      if (!ParseYearText(value, &child.born)) {
        return bad_value("a year " + std::to_string(kEarliestYear) + "-" +
                         std::to_string(kLatestYear));
      }
    } else if (field == "nights_with_his") {
      int nights = -1;
      if (!ParseInt(value, &nights) || nights < 0 || nights > kNightsInYear) {
        return bad_value("a number of nights 0-365");
      }
      child.nights_with_his = nights;
    } else if (field == "claimed_by") {
      const auto who = UpperAscii(value);
      if (who.empty()) {
        child.claimed_by = 0;
      } else if (who == "HIS") {
        child.claimed_by = kHis;
      } else if (who == "HERS") {
        child.claimed_by = kHers;
      } else {
        return bad_value("HIS, HERS or empty");
      }
    } else {
      return "";
    }
    return "";
  }
  if (head == "income_kinds" && parts.size() == 3) {
    const int party = PartyOfKey(parts[1]);
    AdditionCents* field =
        party == 0 ? nullptr : IncomeKindField(a.income_kinds(party), parts[2]);
    if (field == nullptr) return "";
    if (!ParseAdditionAmount(value, field)) {
      return bad_value("an amount (dollars, at most two decimals)");
    }
    return "";
  }
  if (head == "support" && parts.size() == 2) {
    if (CalendarDate* date = SupportDateField(a.support, parts[1])) {
      if (value.empty()) {
        *date = CalendarDate{};
      } else if (!ParseIsoDate(value, date)) {
        return bad_value("a date (YYYY-MM-DD)");
      }
      return "";
    }
    if (AdditionCents* field = SupportAmountField(a.support, parts[1])) {
      if (!ParseAdditionAmount(value, field)) {
        return bad_value("an amount (dollars, at most two decimals)");
      }
      return "";
    }
  }
  if (head == "taxes" && parts.size() == 3) {
    const int party = PartyOfKey(parts[1]);
    TaxRowSource* field =
        party == 0 ? nullptr : TaxRowField(a.taxes(party), parts[2]);
    if (field == nullptr) return "";
    if (!ParseSource(value, field)) return bad_value("follows, typed or empty");
    return "";
  }
  return "";
}

// Whether `key` names something ApplyKey sets (it returns "" for unknown
// keys so that the two questions stay apart).
bool KnownKey(const std::string& key) {
  const auto parts = SplitKey(key);
  const auto& head = parts[0];
  if (parts.size() == 1) return head == "state" || head == "target_share";
  if (parts.size() == 2 &&
      (head == "names" || head == "born" || head == "tax_state")) {
    return PartyOfKey(parts[1]) != 0;
  }
  if (head == "children") {
    int index = -1;
    if (!ParseInt(parts[1], &index) || index < 0) return false;
    if (parts.size() == 2) return true;
    return parts.size() == 3 &&
           (parts[2] == "born" || parts[2] == "nights_with_his" ||
            parts[2] == "claimed_by");
  }
  if (head == "income_kinds" && parts.size() == 3) {
    IncomeKinds k;
    return PartyOfKey(parts[1]) != 0 && IncomeKindField(k, parts[2]);
  }
  if (head == "support" && parts.size() == 2) {
    SupportFacts s;
    return SupportDateField(s, parts[1]) || SupportAmountField(s, parts[1]);
  }
  if (head == "taxes" && parts.size() == 3) {
    TaxRowSources t;
    return PartyOfKey(parts[1]) != 0 && TaxRowField(t, parts[2]);
  }
  return false;
}

// --- JSON reading pieces; each returns "" or the reason after the path.

std::string Path(const std::string& path) { return "additions." + path; }

std::string ReadText(const json& j, std::string* out) {
  if (j.is_null()) {
    out->clear();
    return "";
  }
  if (!j.is_string()) return "not text";
  *out = j.get<std::string>();
  return "";
}

std::string ReadWhole(const json& j, int low, int high, int* out) {
  if (!j.is_number_integer()) return "not a whole number";
  if (j.is_number_unsigned()) {
    const auto v = j.get<std::uint64_t>();
    if (v > static_cast<std::uint64_t>(high) ||
        v < static_cast<std::uint64_t>(std::max(low, 0))) {
      return "out of range";
    }
    *out = static_cast<int>(v);
  } else {
    const auto v = j.get<std::int64_t>();
    if (v < low || v > high) return "out of range";
    *out = static_cast<int>(v);
  }
  return "";
}

std::string ReadYear(const json& j, int* out) {
  if (j.is_null()) {
    *out = 0;
    return "";
  }
  if (!ReadWhole(j, kEarliestYear, kLatestYear, out).empty()) {
    return "not a year " + std::to_string(kEarliestYear) + "-" +
           std::to_string(kLatestYear);
  }
  return "";
}

std::string ReadAmount(const json& j, AdditionCents* out) {
  if (!j.is_number()) return "not an amount";
  if (j.is_number_integer()) {
    if (j.is_number_unsigned()) {
      const auto v = j.get<std::uint64_t>();
      if (v > static_cast<std::uint64_t>(kMaxCents / 100)) {
        return "out of range";
      }
      *out = static_cast<AdditionCents>(v) * 100;
      return "";
    }
    const auto v = j.get<std::int64_t>();
    if (v < 0 || v > kMaxCents / 100) return "out of range";
    *out = v * 100;
    return "";
  }
  const double v = j.get<double>();
  if (!std::isfinite(v) || v < 0 || v * 100 > static_cast<double>(kMaxCents)) {
    return "out of range";
  }
  const double cents = std::round(v * 100);
  if (std::fabs(v * 100 - cents) > 1e-6 * std::max(1.0, cents)) {
    return "more than two decimals";
  }
  *out = static_cast<AdditionCents>(cents);
  return "";
}

std::string ReadDate(const json& j, CalendarDate* out) {
  if (j.is_null()) {
    *out = CalendarDate{};
    return "";
  }
  if (!j.is_string() || !ParseIsoDate(j.get<std::string>(), out)) {
    return "not a date from 1900 on (YYYY-MM-DD)";
  }
  return "";
}

// Calls `each(key, value)` for the members of object `j`, refusing any key
// not in `known`; "" or "additions.PATH: reason".
template <typename Each>
std::string ForMembers(const json& j, const std::string& path,
                       std::initializer_list<std::string_view> known,
                       Each each) {
  if (!j.is_object())
    return (path.empty() ? "additions" : Path(path)) + ": not an object";
  for (const auto& [key, value] : j.items()) {
    if (std::find(known.begin(), known.end(), key) == known.end()) {
      return Path((path.empty() ? "" : path + ".") + key) + ": no such key";
    }
    const std::string member = path.empty() ? key : path + "." + key;
    if (auto why = each(key, value); !why.empty()) {
      // A nested member's failure names its whole path already.
      return why.starts_with("additions") ? why : Path(member) + ": " + why;
    }
  }
  return "";
}

template <typename T, typename Read>
std::string ReadPair(const json& j, const std::string& path, ByParty<T>* out,
                     Read read) {
  return ForMembers(j, path, {"his", "hers"},
                    [&](const std::string& key, const json& v) {
                      return read(v, &(*out)(PartyOfKey(key)));
                    });
}

std::string ReadChildren(const json& j, std::vector<AdditionsChild>* out) {
  if (!j.is_array()) return Path("children") + ": not a list";
  if (j.size() > kMaxChildren) {
    return Path("children") + ": more than " + std::to_string(kMaxChildren) +
           " children";
  }
  out->clear();
  for (std::size_t i = 0; i < j.size(); ++i) {
    AdditionsChild child;
    auto why = ForMembers(
        j[i], "children." + std::to_string(i),
        {"born", "nights_with_his", "claimed_by"},
        [&](const std::string& key, const json& v) -> std::string {
          if (key == "born") return ReadYear(v, &child.born);
          if (key == "nights_with_his") {
            return ReadWhole(v, 0, kNightsInYear, &child.nights_with_his)
                           .empty()
                       ? ""
                       : "not a number of nights 0-365";
          }
          if (v.is_null()) {
            child.claimed_by = 0;
          } else if (v == "HIS") {
            child.claimed_by = kHis;
          } else if (v == "HERS") {
            child.claimed_by = kHers;
          } else {
            return "not \"HIS\", \"HERS\" or null";
          }
          return "";
        });
    if (!why.empty()) return why;
    out->push_back(child);
  }
  return "";
}

ordered_json AmountJson(AdditionCents cents) {
  if (cents % 100 == 0) return ordered_json(cents / 100);
  return ordered_json(static_cast<double>(cents) / 100);
}

ordered_json TextOrNull(const std::string& text) {
  return text.empty() ? ordered_json(nullptr) : ordered_json(text);
}

ordered_json YearOrNull(int year) {
  return year == 0 ? ordered_json(nullptr) : ordered_json(year);
}

}  // namespace

bool IsRealDate(const CalendarDate& d) {
  if (d.year < kEarliestYear || d.year > kLatestYear) return false;
  if (d.month < 1 || d.month > 12 || d.day < 1) return false;
  static constexpr int kDays[] = {31, 28, 31, 30, 31, 30,
                                  31, 31, 30, 31, 30, 31};
  const bool leap = (d.year % 4 == 0 && d.year % 100 != 0) || d.year % 400 == 0;
  const int days = kDays[d.month - 1] + (d.month == 2 && leap ? 1 : 0);
  return d.day <= days;
}

bool ParseIsoDate(std::string_view text, CalendarDate* d) {
  if (text.size() != 10 || text[4] != '-' || text[7] != '-') return false;
  for (std::size_t i : {0u, 1u, 2u, 3u, 5u, 6u, 8u, 9u}) {
    if (text[i] < '0' || text[i] > '9') return false;
  }
  CalendarDate parsed;
  if (!ParseInt(text.substr(0, 4), &parsed.year) ||
      !ParseInt(text.substr(5, 2), &parsed.month) ||
      !ParseInt(text.substr(8, 2), &parsed.day) || !IsRealDate(parsed)) {
    return false;
  }
  *d = parsed;
  return true;
}

std::string IsoDate(const CalendarDate& d) {
  if (d.empty()) return "";
  char text[16];
  std::snprintf(text, sizeof text, "%04d-%02d-%02d", d.year, d.month, d.day);
  return text;
}

bool IsStateCode(std::string_view code) {
  return std::find(kStateCodes.begin(), kStateCodes.end(), code) !=
         kStateCodes.end();
}

std::string CheckName(std::string_view name) {
  const std::u32string chars = CharactersOf(name);
  for (char32_t c : chars) {
    if (c == kBrokenUtf8) return Quoted(name) + " is not UTF-8 text";
    if (c < 0x20 || (c >= 0x7F && c <= 0x9F) || (c >= 0x202A && c <= 0x202E) ||
        (c >= 0x2066 && c <= 0x2069)) {
      return Quoted(name) + " holds a control character";
    }
  }
  if (chars.size() > static_cast<std::size_t>(kMaxNameCharacters)) {
    return "a name is at most " + std::to_string(kMaxNameCharacters) +
           " characters";
  }
  return "";
}

std::string CheckAdditions(const CaseAdditions& a) {
  for (int p : {kHis, kHers}) {
    const std::string party = kPartyKeys[p];
    if (auto why = CheckName(a.names(p)); !why.empty()) {
      return "names." + party + ": " + why;
    }
    if (auto why = CheckYear("born." + party, a.born(p)); !why.empty()) {
      return why;
    }
    if (auto why = CheckState("tax_state." + party, a.tax_state(p));
        !why.empty()) {
      return why;
    }
    const IncomeKinds& k = a.income_kinds(p);
    const std::string kinds = "income_kinds." + party + ".";
    for (auto [name, cents] :
         {std::pair{"self_employment", k.self_employment},
          std::pair{"interest_dividends", k.interest_dividends},
          std::pair{"qualified_dividends_gains",
                    k.qualified_dividends_gains}}) {
      if (auto why = CheckAmount(kinds + name, cents); !why.empty()) return why;
    }
  }
  if (auto why = CheckState("state", a.state); !why.empty()) return why;
  if (a.children.size() > static_cast<std::size_t>(kMaxChildren)) {
    return "children: a case lists at most " + std::to_string(kMaxChildren) +
           " children";
  }
  for (std::size_t i = 0; i < a.children.size(); ++i) {
    const auto& child = a.children[i];
    const std::string key = "children." + std::to_string(i) + ".";
    if (auto why = CheckYear(key + "born", child.born); !why.empty()) {
      return why;
    }
    if (child.nights_with_his < 0 || child.nights_with_his > kNightsInYear) {
      return key + "nights_with_his: " + std::to_string(child.nights_with_his) +
             " is not 0-365";
    }
    if (child.claimed_by != 0 && child.claimed_by != kHis &&
        child.claimed_by != kHers) {
      return key + "claimed_by: not HIS, HERS or nobody";
    }
  }
  const SupportFacts& s = a.support;
  for (auto [name, date] :
       {std::pair{"married", s.married}, std::pair{"separated", s.separated}}) {
    if (!date.empty() && !IsRealDate(date)) {
      return std::string("support.") + name + ": not a real date";
    }
  }
  if (!s.married.empty() && !s.separated.empty() && s.separated < s.married) {
    return "support.separated: " + IsoDate(s.separated) +
           " is before the marriage (" + IsoDate(s.married) + ")";
  }
  for (auto [name, cents] :
       {std::pair{"child_care", s.child_care},
        std::pair{"health_insurance", s.health_insurance},
        std::pair{"extraordinary_medical", s.extraordinary_medical}}) {
    if (auto why = CheckAmount(std::string("support.") + name, cents);
        !why.empty()) {
      return why;
    }
  }
  if (!TargetShareAllowed(a.target_share)) {
    return "target_share: not a share of 0 to 100 percent";
  }
  return "";
}

std::string CheckAgainstCase(const CaseAdditions& a, const CaseFile& c) {
  for (int p : {kHis, kHers}) {
    const double row = c.financials_table(1, p, kAnnual, kDataLine);
    const AdditionCents row_cents =
        std::isfinite(row) ? std::max<AdditionCents>(0, std::llround(row * 100))
                           : 0;
    if (a.income_kinds(p).Sum() > row_cents) {
      return std::string("income_kinds.") + kPartyKeys[p] +
             ": the kinds of income add up to " +
             AdditionAmountText(a.income_kinds(p).Sum()) + ", more than " +
             kPartyWords[p] + "'s Salary & Other Income (annual)";
    }
  }
  return "";
}

int LivesWith(const AdditionsChild& child) {
  return child.nights_with_his > NightsWithHers(child) ? kHis : kHers;
}

int CustodialParent(const CaseAdditions& a, const CaseFile& c) {
  if (a.children.empty()) return 0;
  long his = 0, hers = 0;
  for (const auto& child : a.children) {
    his += child.nights_with_his;
    hers += NightsWithHers(child);
  }
  if (his != hers) return his > hers ? kHis : kHers;
  const double his_income = c.financials_table(1, kHis, kAnnual, kDataLine);
  const double hers_income = c.financials_table(1, kHers, kAnnual, kDataLine);
  if (his_income == hers_income) return 0;
  return his_income < hers_income ? kHis : kHers;
}

int ChildrenClaimedBy(const CaseAdditions& a, int party) {
  return static_cast<int>(std::count_if(
      a.children.begin(), a.children.end(),
      [party](const AdditionsChild& ch) { return ch.claimed_by == party; }));
}

IncomeParts IncomeOf(const CaseAdditions& a, const CaseFile& c, int party) {
  IncomeParts parts;
  const double row = c.financials_table(1, party, kAnnual, kDataLine);
  parts.total = std::isfinite(row) ? std::llround(row * 100) : 0;
  AdditionCents left = std::max<AdditionCents>(0, parts.total);
  const IncomeKinds& k = a.income_kinds(party);
  const auto take = [&left](AdditionCents want) {
    const AdditionCents got = std::min(want, left);
    left -= got;
    return got;
  };
  parts.kinds.self_employment = take(k.self_employment);
  parts.kinds.interest_dividends = take(k.interest_dividends);
  parts.kinds.qualified_dividends_gains = take(k.qualified_dividends_gains);
  parts.wages = parts.total - parts.kinds.Sum();
  return parts;
}

bool ApplyChildrenClaimed(const CaseAdditions& a, CaseFile& c) {
  if (a.children.empty()) return false;
  bool changed = false;
  for (int p : {kHis, kHers}) {
    const double claimed = ChildrenClaimedBy(a, p);
    double& cell = c.deductions_table(kChildrenLine, p);
    if (cell != claimed) {
      cell = claimed;
      changed = true;
    }
  }
  return changed;
}

std::string PartiesText(const ByParty<std::string>& names) {
  std::string text;
  for (int p : {kHis, kHers}) {
    if (names(p).empty()) continue;
    text += std::string(text.empty() ? "" : ", ") + kPartyWords[p] + " is " +
            VisibleText(names(p));
  }
  return text;
}

std::string PartyName(const CaseAdditions& a, int party) {
  return a.names(party).empty() ? kPartyWords[party] : a.names(party);
}

bool SetAdditionsKey(CaseAdditions* a, std::string_view key,
                     std::string_view value, const CaseFile* c,
                     std::string* error) {
  const std::string k(key);
  if (!KnownKey(k)) {
    *error = Quoted(key) + " is not a key of the case details";
    return false;
  }
  CaseAdditions changed = *a;
  std::string why = ApplyKey(changed, k, value);
  if (why.empty()) why = CheckAdditions(changed);
  if (why.empty() && c != nullptr) why = CheckAgainstCase(changed, *c);
  if (!why.empty()) {
    *error = why;
    return false;
  }
  *a = std::move(changed);
  return true;
}

std::vector<std::pair<std::string, std::string>> AdditionsKeys(
    const CaseAdditions& a) {
  std::vector<std::pair<std::string, std::string>> keys;
  const auto year = [](int y) { return y == 0 ? "" : std::to_string(y); };
  for (int p : {kHis, kHers}) {
    keys.emplace_back(std::string("names.") + kPartyKeys[p], a.names(p));
  }
  for (int p : {kHis, kHers}) {
    keys.emplace_back(std::string("born.") + kPartyKeys[p], year(a.born(p)));
  }
  keys.emplace_back("state", a.state);
  for (int p : {kHis, kHers}) {
    keys.emplace_back(std::string("tax_state.") + kPartyKeys[p],
                      a.tax_state(p));
  }
  for (std::size_t i = 0; i < a.children.size(); ++i) {
    const auto& child = a.children[i];
    const std::string key = "children." + std::to_string(i) + ".";
    keys.emplace_back(key + "born", year(child.born));
    keys.emplace_back(key + "nights_with_his",
                      std::to_string(child.nights_with_his));
    keys.emplace_back(key + "claimed_by", kPartyWords[child.claimed_by]);
  }
  for (int p : {kHis, kHers}) {
    const std::string key = std::string("income_kinds.") + kPartyKeys[p] + ".";
    const IncomeKinds& k = a.income_kinds(p);
    keys.emplace_back(key + "self_employment",
                      AdditionAmountText(k.self_employment));
    keys.emplace_back(key + "interest_dividends",
                      AdditionAmountText(k.interest_dividends));
    keys.emplace_back(key + "qualified_dividends_gains",
                      AdditionAmountText(k.qualified_dividends_gains));
  }
  const SupportFacts& s = a.support;
  keys.emplace_back("support.married", IsoDate(s.married));
  keys.emplace_back("support.separated", IsoDate(s.separated));
  keys.emplace_back("support.child_care", AdditionAmountText(s.child_care));
  keys.emplace_back("support.health_insurance",
                    AdditionAmountText(s.health_insurance));
  keys.emplace_back("support.extraordinary_medical",
                    AdditionAmountText(s.extraordinary_medical));
  keys.emplace_back("target_share", PercentText(a.target_share));
  // Only the rows a carry has marked: a case never carried lists none.
  for (int p : {kHis, kHers}) {
    for (const TaxRowKey& k : kTaxRowKeys) {
      const TaxRowSource source = a.taxes(p).*(k.field);
      if (source == TaxRowSource::kNone) continue;
      keys.emplace_back(
          std::string("taxes.") + kPartyKeys[p] + "." + std::string(k.name),
          std::string(kSourceWords[static_cast<int>(source)]));
    }
  }
  return keys;
}

bool ParseAdditionAmount(std::string_view text, AdditionCents* cents) {
  if (text.empty()) return false;
  const auto point = text.find('.');
  const std::string_view whole = text.substr(0, point);
  const std::string_view part =
      point == std::string_view::npos ? "" : text.substr(point + 1);
  if (whole.empty() || whole.size() > 12 || part.size() > 2 ||
      (point != std::string_view::npos && part.empty())) {
    return false;
  }
  for (char ch : whole) {
    if (ch < '0' || ch > '9') return false;
  }
  for (char ch : part) {
    if (ch < '0' || ch > '9') return false;
  }
  AdditionCents value = 0;
  for (char ch : whole) value = value * 10 + (ch - '0');
  AdditionCents fraction = 0;
  for (std::size_t i = 0; i < 2; ++i) {
    fraction = fraction * 10 + (i < part.size() ? part[i] - '0' : 0);
  }
  value = value * 100 + fraction;
  if (value > kMaxCents) return false;
  *cents = value;
  return true;
}

std::string AdditionAmountText(AdditionCents cents) {
  std::string text = std::to_string(cents / 100);
  if (cents % 100 != 0) {
    const auto part = cents % 100;
    text += (part < 10 ? ".0" : ".") + std::to_string(part);
  }
  return text;
}

ordered_json AdditionsToJson(const CaseAdditions& a) {
  ordered_json j;
  const auto pair = [](const auto& by_party, auto convert) {
    ordered_json p;
    p["his"] = convert(by_party.his);
    p["hers"] = convert(by_party.hers);
    return p;
  };
  j["names"] = pair(a.names, TextOrNull);
  j["born"] = pair(a.born, YearOrNull);
  j["state"] = TextOrNull(a.state);
  j["tax_state"] = pair(a.tax_state, TextOrNull);
  j["children"] = ordered_json::array();
  for (const auto& child : a.children) {
    ordered_json c;
    c["born"] = YearOrNull(child.born);
    c["nights_with_his"] = child.nights_with_his;
    c["claimed_by"] = child.claimed_by == 0
                          ? ordered_json(nullptr)
                          : ordered_json(kPartyWords[child.claimed_by]);
    j["children"].push_back(std::move(c));
  }
  j["income_kinds"] = pair(a.income_kinds, [](const IncomeKinds& k) {
    ordered_json kinds;
    kinds["self_employment"] = AmountJson(k.self_employment);
    kinds["interest_dividends"] = AmountJson(k.interest_dividends);
    kinds["qualified_dividends_gains"] =
        AmountJson(k.qualified_dividends_gains);
    return kinds;
  });
  const SupportFacts& s = a.support;
  ordered_json support;
  support["married"] = TextOrNull(IsoDate(s.married));
  support["separated"] = TextOrNull(IsoDate(s.separated));
  support["child_care"] = AmountJson(s.child_care);
  support["health_insurance"] = AmountJson(s.health_insurance);
  support["extraordinary_medical"] = AmountJson(s.extraordinary_medical);
  j["support"] = std::move(support);
  const auto hundredths = std::llround(a.target_share * 100);
  j["target_share"] = hundredths % 100 == 0
                          ? ordered_json(hundredths / 100)
                          : ordered_json(static_cast<double>(hundredths) / 100);
  if (a.taxes != ByParty<TaxRowSources>{}) {
    j["taxes"] = pair(a.taxes, [](const TaxRowSources& t) {
      ordered_json rows;
      for (const TaxRowKey& k : kTaxRowKeys) {
        const TaxRowSource source = t.*(k.field);
        rows[std::string(k.name)] =
            source == TaxRowSource::kNone
                ? ordered_json(nullptr)
                : ordered_json(kSourceWords[static_cast<int>(source)]);
      }
      return rows;
    });
  }
  return j;
}

bool AdditionsFromJson(const json& j, CaseAdditions* a, std::string* error) {
  CaseAdditions read;
  const auto state = [](const json& v, std::string* out) -> std::string {
    auto why = ReadText(v, out);
    if (why.empty() && !out->empty() && !IsStateCode(*out)) {
      return "not a state code (two letters of a US state or DC)";
    }
    return why;
  };
  std::string why = ForMembers(
      j, "",
      {"names", "born", "state", "tax_state", "children", "income_kinds",
       "support", "target_share", "taxes"},
      [&](const std::string& key, const json& v) -> std::string {
        std::string inner;
        if (key == "names") {
          inner = ReadPair<std::string>(
              v, key, &read.names,
              [](const json& x, std::string* out) -> std::string {
                auto w = ReadText(x, out);
                return w.empty() ? CheckName(*out) : w;
              });
        } else if (key == "born") {
          inner = ReadPair<int>(v, key, &read.born, ReadYear);
        } else if (key == "state") {
          return state(v, &read.state);
        } else if (key == "tax_state") {
          inner = ReadPair<std::string>(v, key, &read.tax_state, state);
        } else if (key == "children") {
          inner = ReadChildren(v, &read.children);
        } else if (key == "income_kinds") {
          inner = ForMembers(
              v, key, {"his", "hers"},
              [&](const std::string& party, const json& x) {
                IncomeKinds& k = read.income_kinds(PartyOfKey(party));
                return ForMembers(
                    x, key + "." + party,
                    {"self_employment", "interest_dividends",
                     "qualified_dividends_gains"},
                    [&](const std::string& name, const json& amount) {
                      return ReadAmount(amount, IncomeKindField(k, name));
                    });
              });
        } else if (key == "support") {
          inner = ForMembers(
              v, key,
              {"married", "separated", "child_care", "health_insurance",
               "extraordinary_medical"},
              [&](const std::string& name, const json& x) -> std::string {
                if (CalendarDate* d = SupportDateField(read.support, name)) {
                  return ReadDate(x, d);
                }
                return ReadAmount(x, SupportAmountField(read.support, name));
              });
        } else if (key == "taxes") {
          inner = ForMembers(
              v, key, {"his", "hers"},
              [&](const std::string& party, const json& x) {
                TaxRowSources& t = read.taxes(PartyOfKey(party));
                return ForMembers(
                    x, key + "." + party,
                    {"federal", "state", "fica", "half_self_employment_tax"},
                    [&](const std::string& name,
                        const json& word) -> std::string {
                      TaxRowSource* field = TaxRowField(t, name);
                      if (word.is_null()) {
                        *field = TaxRowSource::kNone;
                        return "";
                      }
                      if (!word.is_string() ||
                          !ParseSource(word.get<std::string>(), field)) {
                        return "not \"follows\", \"typed\" or null";
                      }
                      return "";
                    });
              });
        } else {
          if (!v.is_number() || !std::isfinite(v.get<double>()) ||
              !TargetShareAllowed(v.get<double>())) {
            return "not a share of 0 to 100 percent";
          }
          read.target_share = v.get<double>();
          return "";
        }
        return inner;
      });
  if (why.empty()) {
    if (auto check = CheckAdditions(read); !check.empty()) {
      why = "additions." + check;
    }
  }
  if (!why.empty()) {
    *error = why;
    return false;
  }
  *a = std::move(read);
  return true;
}

}  // namespace halvero
