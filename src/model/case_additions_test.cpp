#include "model/case_additions.h"

#include <gtest/gtest.h>

#include <nlohmann/json.hpp>
#include <string>

namespace halvero {
namespace {

// A case whose Salary & Other Income is as given (annual).
CaseFile IncomeCase(double his, double hers) {
  CaseFile c;
  c.financials_table(1, kHis, kAnnual, kDataLine) = his;
  c.financials_table(1, kHers, kAnnual, kDataLine) = hers;
  return c;
}

// Additions with something in every key, built through the setter.
CaseAdditions Full() {
  CaseAdditions a;
  const CaseFile c = IncomeCase(100000, 50000);
  std::string err;
  for (auto [key, value] :
       std::initializer_list<std::pair<const char*, const char*>>{
           {"names.his", "John Doe"},
           {"names.hers", "Zoë Ångström"},
           {"born.his", "1980"},
           {"born.hers", "1982"},
           {"state", "ny"},
           {"tax_state.his", "NY"},
           {"tax_state.hers", "NJ"},
           {"children.0.born", "2016"},
           {"children.0.nights_with_his", "100"},
           {"children.0.claimed_by", "HERS"},
           {"children.1.born", "2019"},
           {"children.1.claimed_by", "his"},
           {"income_kinds.his.self_employment", "20000.5"},
           {"income_kinds.his.interest_dividends", "300"},
           {"income_kinds.hers.qualified_dividends_gains", "1250.75"},
           {"support.married", "2010-06-12"},
           {"support.separated", "2026-01-15"},
           {"support.child_care", "5400"},
           {"support.health_insurance", "2400.10"},
           {"target_share", "55.5"},
           {"taxes.his.federal", "follows"},
           {"taxes.hers.fica", "typed"}}) {
    EXPECT_TRUE(SetAdditionsKey(&a, key, value, &c, &err))
        << key << ": " << err;
  }
  return a;
}

TEST(CaseAdditionsTest, SetterStoresWhatWasTyped) {
  const CaseAdditions a = Full();
  EXPECT_EQ(a.names.hers, "Zoë Ångström");
  EXPECT_EQ(a.state, "NY");  // typed in lower case
  ASSERT_EQ(a.children.size(), 2u);
  EXPECT_EQ(a.children[1].claimed_by, kHis);
  EXPECT_EQ(a.children[1].nights_with_his, 0);
  EXPECT_EQ(a.income_kinds.his.self_employment, 2000050);
  EXPECT_EQ(a.support.health_insurance, 240010);
  EXPECT_EQ(a.support.married, (CalendarDate{2010, 6, 12}));
  EXPECT_DOUBLE_EQ(a.target_share, 55.5);
  EXPECT_FALSE(a.empty());
  EXPECT_TRUE(CaseAdditions{}.empty());
}

// Each bad key or value: refused with a message naming what is wrong, and
// the additions unchanged.
TEST(CaseAdditionsTest, SetterRefusesBadEntries) {
  const CaseFile c = IncomeCase(100000, 50000);
  struct Bad {
    const char* key;
    const char* value;
    const char* message_part;
  };
  const Bad cases[] = {
      {"names.his", "A name far too long for the forty characters",
       "at most 40"},
      {"names.hers", "Mary\x1b[2J", "control character"},
      {"names.hers", "Mary\xff", "not UTF-8"},
      {"names.them", "X", "not a key"},
      {"nonsense", "1", "not a key"},
      {"born.his", "1899", "not a year"},
      {"born.his", "19800", "not a year"},
      {"born.hers", "abc", "not a year"},
      {"state", "XX", "not a state code"},
      {"state", "PR", "not a state code"},
      {"state", "N", "not a state code"},
      {"tax_state.hers", "N.J", "not a state code"},
      {"children.0.nights_with_his", "366", "0-365"},
      {"children.0.nights_with_his", "-1", "0-365"},
      {"children.0.nights_with_his", "1e2", "0-365"},
      {"children.2.born", "2010", "without gaps"},  // only 0 exists
      {"children.0.claimed_by", "BOTH", "HIS, HERS"},
      {"children.0.color", "red", "not a key"},
      {"children.5", "", "no such child"},
      {"children.0", "x", "empty"},
      {"income_kinds.his.self_employment", "100000.01", "more than HIS"},
      {"income_kinds.hers.interest_dividends", "50000.01", "more than HERS"},
      {"income_kinds.his.self_employment", "12.345", "an amount"},
      {"income_kinds.his.self_employment", "-5", "an amount"},
      {"income_kinds.his.self_employment", "1e400", "an amount"},
      {"income_kinds.his.self_employment", "nan", "an amount"},
      {"income_kinds.his.wages", "5", "not a key"},
      {"support.married", "2023-02-29", "a date"},
      {"support.married", "2010-13-01", "a date"},
      {"support.married", "12/06/2010", "a date"},
      {"support.separated", "2009-12-31", "before the marriage"},
      {"support.child_care", "1000000000000", "an amount"},
      {"target_share", "100.01", "0 to 100"},
      {"target_share", "-3", "0 to 100"},
      {"target_share", "50.001", "0 to 100"},
      {"taxes.his.federal", "estimated", "follows, typed or empty"},
      {"taxes.his.alimony", "follows", "not a key"},
  };
  for (const Bad& bad : cases) {
    CaseAdditions a;
    std::string err;
    ASSERT_TRUE(SetAdditionsKey(&a, "children.0.born", "2015", &c, &err));
    ASSERT_TRUE(SetAdditionsKey(&a, "support.married", "2010-01-01", &c, &err));
    const CaseAdditions before = a;
    EXPECT_FALSE(SetAdditionsKey(&a, bad.key, bad.value, &c, &err))
        << bad.key << "=" << bad.value;
    EXPECT_NE(err.find(bad.message_part), std::string::npos)
        << bad.key << "=" << bad.value << ": " << err;
    EXPECT_EQ(err.find('\x1b'), std::string::npos) << err;
    EXPECT_EQ(a, before) << bad.key;
  }
}

TEST(CaseAdditionsTest, ChildrenAddUpToTenAndDrop) {
  CaseAdditions a;
  std::string err;
  for (int i = 0; i < kMaxChildren; ++i) {
    ASSERT_TRUE(SetAdditionsKey(&a, "children." + std::to_string(i) + ".born",
                                std::to_string(2010 + i), nullptr, &err));
  }
  EXPECT_FALSE(SetAdditionsKey(&a, "children.10.born", "2020", nullptr, &err));
  EXPECT_NE(err.find("at most 10"), std::string::npos) << err;
  ASSERT_TRUE(SetAdditionsKey(&a, "children.0", "", nullptr, &err));
  ASSERT_EQ(a.children.size(), 9u);
  EXPECT_EQ(a.children[0].born, 2011);
}

TEST(CaseAdditionsTest, DatesAreRealDays) {
  struct DateCase {
    const char* text;
    bool real;
  };
  for (const DateCase& d :
       {DateCase{"2024-02-29", true}, DateCase{"2000-02-29", true},
        DateCase{"1900-02-29", false}, DateCase{"2023-02-29", false},
        DateCase{"2023-04-31", false}, DateCase{"2023-12-31", true},
        DateCase{"2023-00-10", false}, DateCase{"2023-1-10", false},
        DateCase{"2023-01-10x", false}, DateCase{"+023-01-10", false},
        DateCase{"1899-12-31", false}}) {
    CalendarDate date;
    EXPECT_EQ(ParseIsoDate(d.text, &date), d.real) << d.text;
    if (d.real) {
      EXPECT_EQ(IsoDate(date), d.text);
    }
  }
}

TEST(CaseAdditionsTest, StateCodesAreTheFiftyAndDc) {
  int accepted = 0;
  for (char a = 'A'; a <= 'Z'; ++a) {
    for (char b = 'A'; b <= 'Z'; ++b) {
      const char code[] = {a, b};
      accepted += IsStateCode(std::string_view(code, 2));
    }
  }
  EXPECT_EQ(accepted, 51);
  for (const char* code : {"DC", "WY", "AK", "HI"})
    EXPECT_TRUE(IsStateCode(code));
  for (const char* code : {"PR", "GU", "ny", "NYC", ""}) {
    EXPECT_FALSE(IsStateCode(code)) << code;
  }
}

TEST(CaseAdditionsTest, CustodyByNightsThenLowerEarner) {
  struct Custody {
    std::vector<int> nights_with_his;
    double his_income, hers_income;
    int custodial;
  };
  const Custody cases[] = {
      {{}, 1, 2, 0},
      {{200}, 90000, 10, kHis},
      {{100}, 10, 90000, kHers},
      // 100 + 265 = 365 each way: the one who earns less.
      {{100, 265}, 90000, 30000, kHers},
      {{100, 265}, 30000, 90000, kHis},
      {{100, 265}, 50000, 50000, 0},
      // Per child the other way round from the sum.
      {{300, 40, 40}, 0, 0, kHers},
  };
  for (const Custody& k : cases) {
    CaseAdditions a;
    for (int n : k.nights_with_his) a.children.push_back({2015, n, 0});
    EXPECT_EQ(CustodialParent(a, IncomeCase(k.his_income, k.hers_income)),
              k.custodial);
  }
  EXPECT_EQ(LivesWith({0, 183, 0}), kHis);
  EXPECT_EQ(LivesWith({0, 182, 0}), kHers);
  EXPECT_EQ(NightsWithHers({0, 100, 0}), 265);
}

TEST(CaseAdditionsTest, ClaimsAndWages) {
  const CaseAdditions a = Full();
  EXPECT_EQ(ChildrenClaimedBy(a, kHis), 1);
  EXPECT_EQ(ChildrenClaimedBy(a, kHers), 1);
  // HIS: 100,000.00 less 20,000.50 self-employment and 300 interest.
  IncomeParts his = IncomeOf(a, IncomeCase(100000, 50000), kHis);
  EXPECT_EQ(his.wages, 7969950);
  // The row lowered below the kinds later: the kinds are held within it.
  his = IncomeOf(a, IncomeCase(20000, 0), kHis);
  EXPECT_EQ(his.kinds.self_employment, 2000000);
  EXPECT_EQ(his.kinds.interest_dividends, 0);
  EXPECT_EQ(his.wages, 0);
  EXPECT_EQ(PartyName(a, kHers), "Zoë Ångström");
  EXPECT_EQ(PartyName(CaseAdditions{}, kHers), "HERS");
}

TEST(CaseAdditionsTest, JsonRoundTripsAndKeysReplay) {
  const CaseAdditions a = Full();
  const auto j = AdditionsToJson(a);
  EXPECT_EQ(j["income_kinds"]["his"]["self_employment"].dump(), "20000.5");
  EXPECT_EQ(j["support"]["child_care"].dump(), "5400");
  EXPECT_EQ(j["children"][1]["claimed_by"].dump(), "\"HIS\"");
  EXPECT_EQ(j["taxes"]["hers"].dump(),
            R"({"federal":null,"state":null,"fica":"typed",)"
            R"("half_self_employment_tax":null})");
  CaseAdditions back;
  std::string err;
  ASSERT_TRUE(AdditionsFromJson(nlohmann::json::parse(j.dump()), &back, &err))
      << err;
  EXPECT_EQ(back, a);
  EXPECT_EQ(AdditionsToJson(back).dump(), j.dump());
  // Every key written as text sets the same additions again.
  CaseAdditions replayed;
  for (const auto& [key, value] : AdditionsKeys(a)) {
    ASSERT_TRUE(SetAdditionsKey(&replayed, key, value, nullptr, &err))
        << key << "=" << value << ": " << err;
  }
  EXPECT_EQ(replayed, a);
  // The empty set: nulls, zeros and the default share.
  ASSERT_TRUE(AdditionsFromJson(
      nlohmann::json::parse(AdditionsToJson(CaseAdditions{}).dump()), &back,
      &err));
  EXPECT_TRUE(back.empty());
  // A case never carried under a year's law writes no "taxes".
  EXPECT_FALSE(AdditionsToJson(CaseAdditions{}).contains("taxes"));
}

TEST(CaseAdditionsTest, JsonRefusesWithThePath) {
  struct Bad {
    const char* json;
    const char* message;
  };
  const Bad cases[] = {
      {"[]", "additions: not an object"},
      {R"({"nmes": {}})", "additions.nmes: no such key"},
      {R"({"names": {"his": 5}})", "additions.names.his: not text"},
      {R"({"names": {"his": "\u001b[2J"}})", "additions.names.his: "},
      {R"({"born": {"hers": 1800}})", "additions.born.hers: not a year"},
      {R"({"born": {"hers": 1980.5}})", "additions.born.hers: not a year"},
      {R"({"state": "ZZ"})", "additions.state: not a state code"},
      {R"({"tax_state": {"his": "ny"}})", "additions.tax_state.his: not a"},
      {R"({"children": {}})", "additions.children: not a list"},
      {R"({"children": [{},{},{},{},{},{},{},{},{},{},{}]})",
       "additions.children: more than 10"},
      {R"({"children": [{"nights_with_his": 400}]})",
       "additions.children.0.nights_with_his: not a number of nights"},
      {R"({"children": [{"claimed_by": "his"}]})",
       "additions.children.0.claimed_by: not"},
      {R"({"children": [{"age": 3}]})", "additions.children.0.age: no such"},
      {R"({"income_kinds": {"his": {"self_employment": -1}}})",
       "additions.income_kinds.his.self_employment: out of range"},
      {R"({"income_kinds": {"hers": {"interest_dividends": 1.005}}})",
       "more than two decimals"},
      {R"({"income_kinds": {"hers": {"interest_dividends": "5"}}})",
       "not an amount"},
      {R"({"support": {"married": "2010-02-30"}})",
       "additions.support.married: not a date"},
      {R"({"support": {"married": "2010-02-03", "separated": "2001-01-01"}})",
       "additions.support.separated: 2001-01-01 is before"},
      {R"({"support": {"child_care": 1e13}})", "out of range"},
      {R"({"target_share": 101})", "additions.target_share: not a share"},
      {R"({"target_share": "50"})", "additions.target_share: not a share"},
      {R"({"taxes": {"his": {"federal": "yes"}}})",
       "additions.taxes.his.federal: not"},
      {R"({"taxes": {"his": {"rent": null}}})",
       "additions.taxes.his.rent: no such key"},
  };
  for (const Bad& bad : cases) {
    CaseAdditions a = Full();
    const CaseAdditions before = a;
    std::string err;
    const auto j = nlohmann::json::parse(bad.json);
    EXPECT_FALSE(AdditionsFromJson(j, &a, &err)) << bad.json;
    EXPECT_NE(err.find(bad.message), std::string::npos)
        << bad.json << " -> " << err;
    EXPECT_EQ(a, before);
  }
}

}  // namespace
}  // namespace halvero
