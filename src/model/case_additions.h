// What a case knows beyond its .ATT: the parties' names, birth years and
// states, the children with their nights and who claims them, which part of
// each Salary & Other Income row is not wages, the marriage's dates, the
// yearly costs of the children and the target share of the settlement. The
// .ATT keeps its bytes; these travel beside it in NAME.ATX (see
// files/additions_file.h), in exports and on the CASE DETAILS screen.
//
// Everything here is pure: a checked value type, the facts other rules read
// off it (custody, claims, wages), a key-by-key setter shared by the screen
// and `halvero details --set`, and the JSON form:
//
//   {"names": {"his": "John Doe", "hers": "Mary Doe"},
//    "born": {"his": 1980, "hers": 1982},
//    "state": "NY",
//    "tax_state": {"his": "NY", "hers": "NJ"},
//    "children": [{"born": 2016, "nights_with_his": 100,
//                  "claimed_by": "HERS"}],
//    "income_kinds": {"his": {"self_employment": 0, "interest_dividends": 0,
//                             "qualified_dividends_gains": 0}, "hers": {...}},
//    "support": {"married": "2010-06-12", "separated": "2026-01-15",
//                "child_care": 5400, "health_insurance": 2400,
//                "extraordinary_medical": 0},
//    "target_share": 50,
//    "taxes": {"his": {"federal": "follows", "state": "follows",
//                      "fica": "typed", "half_self_employment_tax": null},
//              "hers": {...}}}
//
// "taxes" is written only once an estimate under a year's law has been
// carried; every other key is always written; a value not given is null (names,
// years, states, dates, claimed_by), 0 (amounts) or 50 (target_share). Amounts
// are annual dollars to the cent, never negative.
#ifndef HALVERO_MODEL_CASE_ADDITIONS_H_
#define HALVERO_MODEL_CASE_ADDITIONS_H_

#include <array>
#include <cstdint>
#include <nlohmann/json_fwd.hpp>
#include <string>
#include <string_view>
#include <vector>

#include "model/case_file.h"

namespace halvero {

using AdditionCents = std::int64_t;  // whole cents

inline constexpr int kMaxChildren = 10;
inline constexpr int kMaxNameCharacters = 40;
inline constexpr int kNightsInYear = 365;
inline constexpr int kEarliestYear = 1900;
inline constexpr int kLatestYear = 2100;
inline constexpr double kDefaultCaseTargetShare = 50;

// One value for HIS and one for HERS, reached by the Party index too.
template <typename T>
struct ByParty {
  T his{};
  T hers{};
  T& operator()(int party) { return party == kHis ? his : hers; }
  const T& operator()(int party) const { return party == kHis ? his : hers; }
  bool operator==(const ByParty&) const = default;
};

struct CalendarDate {
  int year = 0, month = 0, day = 0;  // all 0: no date
  bool empty() const { return year == 0 && month == 0 && day == 0; }
  bool operator==(const CalendarDate&) const = default;
  auto operator<=>(const CalendarDate&) const = default;
};

// True for a day of the Gregorian calendar within kEarliestYear-kLatestYear.
bool IsRealDate(const CalendarDate& d);
// "YYYY-MM-DD" to a date (false for anything else, or no real date); the
// date as that text ("" for no date).
bool ParseIsoDate(std::string_view text, CalendarDate* d);
std::string IsoDate(const CalendarDate& d);

struct AdditionsChild {
  int born = 0;  // birth year, 0 unknown
  int nights_with_his = 0;
  int claimed_by = 0;  // kHis, kHers or 0 (nobody)
  bool operator==(const AdditionsChild&) const = default;
};

// Parts of Salary & Other Income (annual) that are not wages; separate
// parts, their sum never above the row. Qualified dividends and long-term
// gains are not also counted in interest_dividends.
struct IncomeKinds {
  AdditionCents self_employment = 0;
  AdditionCents interest_dividends = 0;
  AdditionCents qualified_dividends_gains = 0;
  AdditionCents Sum() const {
    return self_employment + interest_dividends + qualified_dividends_gains;
  }
  bool operator==(const IncomeKinds&) const = default;
};

struct SupportFacts {
  CalendarDate married;
  CalendarDate separated;
  AdditionCents child_care = 0;  // annual
  AdditionCents health_insurance = 0;
  AdditionCents extraordinary_medical = 0;
  bool operator==(const SupportFacts&) const = default;
};

// Where an income-tax row holds its amount from, once F7's estimate under
// a year's law has been carried into it: the estimate, done again after
// every change (kFollows), or an amount typed over it (kTyped) until the
// next carry. kNone: the row was never carried.
enum class TaxRowSource { kNone, kFollows, kTyped };

struct TaxRowSources {
  TaxRowSource federal = TaxRowSource::kNone;
  TaxRowSource state = TaxRowSource::kNone;
  TaxRowSource fica = TaxRowSource::kNone;
  // Deduction line "One-half Self Employment Tax", filled from the
  // estimate while it was empty or filled that way (never kTyped: an
  // amount typed there is the party's own, kNone).
  TaxRowSource half_se = TaxRowSource::kNone;
  bool operator==(const TaxRowSources&) const = default;
};

struct CaseAdditions {
  ByParty<std::string> names;  // UTF-8, "" none
  ByParty<int> born;           // birth years, 0 none
  std::string state;           // where support is decided, "" none
  ByParty<std::string> tax_state;
  std::vector<AdditionsChild> children;
  ByParty<IncomeKinds> income_kinds;
  SupportFacts support;
  double target_share = kDefaultCaseTargetShare;  // HIS's share, percent
  ByParty<TaxRowSources> taxes;

  // True when the case has no addition at all: nothing to write.
  bool empty() const { return *this == CaseAdditions{}; }
  bool operator==(const CaseAdditions&) const = default;
};

// --- Checks. Each returns "" or one line saying what is wrong, naming the
// key ("children.2.nights_with_his: 400 is not 0-365"). Outside text in a
// message has passed VisibleText.

// A USPS code of the 50 states or DC, upper case.
bool IsStateCode(std::string_view code);
// Valid UTF-8 of at most kMaxNameCharacters characters, no control codes.
std::string CheckName(std::string_view name);
// Everything that does not need the .ATT.
std::string CheckAdditions(const CaseAdditions& a);
// Income kinds not above each party's Salary & Other Income (annual).
std::string CheckAgainstCase(const CaseAdditions& a, const CaseFile& c);

// --- Facts read off the additions.

inline int NightsWithHers(const AdditionsChild& child) {
  return kNightsInYear - child.nights_with_his;
}
// The parent the child lives with more than half the year.
int LivesWith(const AdditionsChild& child);
// The custodial parent of the case as a whole: nights summed over the
// children, the parent with more; equal, the one whose Salary & Other
// Income is lower; 0 when there are no children or both are equal.
int CustodialParent(const CaseAdditions& a, const CaseFile& c);
// How many children `party` claims (claimed_by).
int ChildrenClaimedBy(const CaseAdditions& a, int party);
// The party's Salary & Other Income (annual, in cents) and its kinds, each
// held within what the row leaves, so that a row lowered after the kinds
// were entered never gives negative wages.
struct IncomeParts {
  AdditionCents total = 0;  // the row
  IncomeKinds kinds;
  AdditionCents wages = 0;  // the rest
};
IncomeParts IncomeOf(const CaseAdditions& a, const CaseFile& c, int party);

// One source for the children claimed: once the case lists its children,
// each party's Number of Children Claimed (deduction line 3) is the count
// of its claims. True when that changed a cell of `c`.
bool ApplyChildrenClaimed(const CaseAdditions& a, CaseFile& c);

// "John Doe" when the party has a name, else "HIS" / "HERS".
std::string PartyName(const CaseAdditions& a, int party);
// "HIS is John Doe, HERS is Mary Doe" for the names given, each put
// through VisibleText; "" when neither has one. Our own pages say it so;
// the specified reports keep HIS and HERS alone.
std::string PartiesText(const ByParty<std::string>& names);

// --- Setting one key, as the screen and the command line do: `key` is a
// path such as names.his, children.0.nights_with_his, support.married or
// state; `value` is text ("" clears it; for children.N it drops the child;
// a field of child N where N is the number of children adds one). The
// result is checked whole (and against `c` when given); on a refusal `a`
// is unchanged and `error` says why.
bool SetAdditionsKey(CaseAdditions* a, std::string_view key,
                     std::string_view value, const CaseFile* c,
                     std::string* error);
// Every key SetAdditionsKey takes for the additions as they are, in the
// order the JSON writes them, with its value as text (the form it takes).
std::vector<std::pair<std::string, std::string>> AdditionsKeys(
    const CaseAdditions& a);

// An amount as typed: digits with at most two decimals, 0 to the amount
// limit; false for anything else.
bool ParseAdditionAmount(std::string_view text, AdditionCents* cents);
std::string AdditionAmountText(AdditionCents cents);  // "5400" or "5400.50"

// --- JSON. The "additions" object as above; reading refuses an unknown key,
// a value of the wrong kind or out of range with "additions.KEY: reason",
// and leaves `a` unchanged.
nlohmann::ordered_json AdditionsToJson(const CaseAdditions& a);
bool AdditionsFromJson(const nlohmann::json& j, CaseAdditions* a,
                       std::string* error);

}  // namespace halvero

#endif  // HALVERO_MODEL_CASE_ADDITIONS_H_
