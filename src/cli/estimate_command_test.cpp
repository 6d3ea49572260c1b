#include "cli/estimate_command.h"

#include <gtest/gtest.h>

#include <string>

#include "model/default_tax_tables.h"
#include "model/shipped_packs_test_support.h"

namespace halvero {
namespace {

using nlohmann::ordered_json;

// HIS Single with 50,000.00; HERS Head Household with two children and
// 60,000.00; TAX YEAR 2025; the default tables for state and local.
CaseFile TwoParties() {
  CaseFile c;
  LoadDefaultTaxTables(c.tax_rate_table);
  DeductionsTable& d = c.deductions_table;
  d(kTaxYearLine, kHis) = 2025;
  d(kFilingStatusLine, kHis) = 1;
  d(kFilingStatusLine, kHers) = 4;
  d(kChildrenLine, kHers) = 2;
  c.financials_table(1, kHis, kAnnual, kDataLine) = 50000;
  c.financials_table(1, kHers, kAnnual, kDataLine) = 60000;
  return c;
}

TEST(EstimateCommandTest, JsonUnderTheYearPack) {
  const ordered_json j = EstimateToJson(
      EstimateCase(TwoParties(), ShippedTaxPacks(), std::nullopt));
  EXPECT_EQ(j["tax_year"], 2025);
  EXPECT_EQ(j["federal_law"], "2025");
  EXPECT_EQ(j["pack"]["status"], "enacted");
  const ordered_json expected_hers = {
      {"filing_status", 4},
      {"gross", 60000.0},
      {"adjustments", 0.0},
      {"agi", 60000.0},
      {"deduction", 23625.0},
      {"itemized", false},
      {"taxable", 36375.0},
      {"bracket_tax", 4025.0},
      {"credits", 4025.0},
      {"refund", 375.0},
      {"federal_annual", -375.0},
      {"federal_monthly", -31.25},
      // State 1,609.00 and local 273.00 from the default tables.
      {"state_local_annual", 1881.96},
      {"state_local_monthly", 156.83},
      {"fica_annual", 4590.0},
      {"fica_monthly", 382.5},
      {"salt_cap", 40000.0},
      {"itemized_deductions", 0.0},
      {"credits_allowed", 4400.0},
      {"federal_tax", -375.0},
      {"social_security", 3720.0},
      {"medicare", 870.0},
      // 60,000 is past the end of the earned income credit for two.
      {"eitc", 0.0},
      {"child_care_credit", 0.0},
      {"self_employment_tax", 0.0},
      {"qbi_deduction", 0.0},
      {"net_investment_income_tax", 0.0},
      {"capital_gains_tax", 0.0},
      {"filing_status_used", 4},
      {"notes", ordered_json::array()},
      {"state", nullptr},
      {"state_tax", nullptr},
  };
  EXPECT_EQ(j["hers"], expected_hers) << j["hers"].dump(1);
  EXPECT_EQ(j["his"]["federal_annual"], 3871.44);
  EXPECT_EQ(j["his"]["federal_monthly"], 322.62);
  EXPECT_EQ(j["his"]["state_local_monthly"], 126.64);
}

// The case's details decide who has the children: the earned income
// credit follows the nights, not deduction line 3. Figures: Rev. Proc.
// 2024-40 section 2.06 (2025): two qualifying children, earned income
// amount 17,880, maximum credit 7,152, phase-out from 23,350 at 21.06 %;
// no qualifying child, maximum 649, phase-out from 10,620 at 7.65 %.
TEST(EstimateCommandTest, CaseDetailsDecideWhoseChildrenTheyAre) {
  CaseFile c = TwoParties();
  c.financials_table(1, kHers, kAnnual, kDataLine) = 18000;
  CaseAdditions a;
  a.born = {1985, 1990};
  const auto eitc = [&](int nights_with_his) {
    a.children = {{2016, nights_with_his, kHers},
                  {2018, nights_with_his, kHers}};
    const ordered_json j =
        EstimateToJson(EstimateCase(c, ShippedTaxPacks(), std::nullopt, {}, a));
    return std::pair{j["his"]["eitc"].get<double>(),
                     j["hers"]["eitc"].get<double>()};
  };
  // With HERS 265 nights: on the plateau, 7,152. HIS at 50,000 has no
  // qualifying child and is past the childless phase-out.
  EXPECT_EQ(eitc(100), std::pair(0.0, 7152.0));
  // With HIS 300 nights: HIS 7,152 - 21.06 % x (50,000 - 23,350) =
  // 1,539.51; HERS childless, 649 - 7.65 % x (18,000 - 10,620) = 84.43.
  EXPECT_EQ(eitc(300), std::pair(1539.51, 84.43));
}

TEST(EstimateCommandTest, AStatePackTakesThePlaceOfTheStateTable) {
  const StatePacks& state_packs = ShippedStatePacks();
  CaseAdditions states;
  states.tax_state = {"NJ", "NY"};
  const CaseEstimate e = EstimateCase(TwoParties(), ShippedTaxPacks(),
                                      std::nullopt, state_packs, states);
  const ordered_json j = EstimateToJson(e);
  // HERS files in New York, head of household, AGI 60,000, 2 children
  // (IT-201 rate schedule, 2025): taxable 60,000 - 11,200 - 2 x 1,000 =
  // 46,800: 4% x 12,800 + 4.5% x 4,850 + 5.25% x 3,250 + 5.5% x 25,900 =
  // 2,325.375. The case's LOCAL table adds its 273.00: (2,325.38 +
  // 273.00) / 12 = 216.53 a month, 2,598.36 a year.
  EXPECT_EQ(j["hers"]["state"], "NY");
  EXPECT_EQ(j["hers"]["state_tax"], 2325.38);
  EXPECT_EQ(j["hers"]["state_local_monthly"], 216.53);
  EXPECT_EQ(j["hers"]["state_local_annual"], 2598.36);
  // HIS files in New Jersey, which has no pack: the case's STATE table.
  EXPECT_EQ(j["his"]["state"], "NJ");
  EXPECT_EQ(j["his"]["state_tax"], nullptr);
  EXPECT_EQ(j["his"]["state_local_monthly"], 126.64);

  const std::string text = EstimateToText(e, "CASE.ATT");
  EXPECT_NE(text.find("State, HIS: the case's STATE table (no NJ pack for "
                      "this year)\nState, HERS: NY 2025 law (enacted), " +
                      state_packs.Find("NY", 2025)->path +
                      "\nLocal: the case's own LOCAL table\n"),
            std::string::npos)
      << text;
  EXPECT_NE(
      text.find("State income tax (its pack), annual" + std::string(26, ' ') +
                "-" + std::string(10, ' ') + "2,325.38\n"),
      std::string::npos)
      << text;
  EXPECT_NE(text.find("NY 2025:\n  New York City and Yonkers"),
            std::string::npos)
      << text;

  // Without a year pack the state pack is not used: the case's tables.
  const CaseEstimate tables =
      EstimateCase(TwoParties(), ShippedTaxPacks(), 1991, state_packs, states);
  EXPECT_FALSE(tables.hers.state.has_value());
  EXPECT_EQ(EstimateToJson(tables)["hers"]["state_tax"], nullptr);
}

TEST(EstimateCommandTest, YearZeroOrAYearWithoutPackUsesTheCaseTables) {
  for (std::optional<double> year :
       {std::optional<double>(0), std::optional<double>(1991),
        std::optional<double>(2031)}) {
    const ordered_json j =
        EstimateToJson(EstimateCase(TwoParties(), ShippedTaxPacks(), year));
    EXPECT_EQ(j["tax_year"], static_cast<int>(*year));
    EXPECT_EQ(j["federal_law"], "tables");
    EXPECT_TRUE(j["pack"].is_null());
    const ordered_json& his = j["his"];
    EXPECT_EQ(his["filing_status"], 1);
    EXPECT_EQ(his["gross"], 50000.0);
    EXPECT_EQ(his["deduction"], 5550.0);  // 3,400 and one dependant's 2,150
    EXPECT_EQ(his["itemized"], false);
    EXPECT_EQ(his["taxable"], 44450.0);
    EXPECT_EQ(his["bracket_tax"], 9800.5);
    EXPECT_EQ(his["federal_annual"], 9800.40);
    EXPECT_EQ(his["federal_monthly"], 816.70);
    EXPECT_EQ(his["state_local_annual"], 1519.68);
    EXPECT_TRUE(his["fica_annual"].is_null());
    EXPECT_TRUE(his["fica_monthly"].is_null());
    EXPECT_FALSE(his.contains("credits_allowed"));
    EXPECT_TRUE(his["eitc"].is_null());
    EXPECT_TRUE(his["self_employment_tax"].is_null());
    EXPECT_EQ(his["filing_status_used"], 1);
  }
  // --year picks another pack than the case's TAX YEAR.
  const ordered_json j = EstimateToJson(EstimateCase(
      TwoParties(), ShippedTaxPacks(), std::optional<double>(2024)));
  EXPECT_EQ(j["federal_law"], "2024");
  EXPECT_EQ(j["his"]["deduction"], 14600.0);
}

// HERS Head with two children at 18,000 in 2025: 40 % of it is above the
// earned income credit's most, 7,152 (Rev. Proc. 2024-40); its row shows.
TEST(EstimateCommandTest, FiguresOnlySomeCasesHaveGetRowsOfTheirOwn) {
  CaseFile c = TwoParties();
  c.financials_table(1, kHers, kAnnual, kDataLine) = 18000;
  const CaseEstimate e = EstimateCase(c, ShippedTaxPacks(), std::nullopt);
  const std::string text = EstimateToText(e, "TWO.ATT");
  EXPECT_NE(
      text.find("Earned income credit                                      "
                "0.00          7,152.00\n"),
      std::string::npos)
      << text;
  EXPECT_EQ(text.find("Self-employment tax"), std::string::npos);
  EXPECT_EQ(EstimateToJson(e)["hers"]["eitc"], 7152.0);
}

TEST(EstimateCommandTest, TextShowsEveryStep) {
  const std::string text = EstimateToText(
      EstimateCase(TwoParties(), ShippedTaxPacks(), std::nullopt), "TWO.ATT");
  const std::string pack_path = ShippedTaxPacks().ForYear(2025)->path;
  EXPECT_EQ(text,
            "Tax estimate of TWO.ATT, TAX YEAR 2025\n"
            "Federal: 2025 law (enacted), " +
                pack_path +
                "\n"
                "State and local: the case's own tax tables\n"
                "\n"
                "                                                           "
                "HIS              HERS\n"
                "Filing status                                         1 "
                "Single  4 Head Household\n"
                "Gross income (Salary & Other Income)                 "
                "50,000.00         60,000.00\n"
                "Adjustments (deduction lines 15-19)                       "
                "0.00              0.00\n"
                "Adjusted gross income                                "
                "50,000.00         60,000.00\n"
                "Cap on state, real estate and other taxes            "
                "40,000.00         40,000.00\n"
                "Itemized deductions (lines 5-13, capped)                  "
                "0.00              0.00\n"
                "Deduction taken                                       "
                "standard          standard\n"
                "Deduction                                            "
                "15,750.00         23,625.00\n"
                "Taxable income                                       "
                "34,250.00         36,375.00\n"
                "Tax on the seven brackets                             "
                "3,871.50          4,025.00\n"
                "Credits for children and dependants                       "
                "0.00          4,400.00\n"
                "Credits taken off the tax                                 "
                "0.00          4,025.00\n"
                "Refundable child tax credit                               "
                "0.00            375.00\n"
                "Federal income tax (below 0: a refund)                "
                "3,871.50           -375.00\n"
                "Federal Income Tax, annual                            "
                "3,871.44           -375.00\n"
                "Federal Income Tax, monthly                             "
                "322.62            -31.25\n"
                "State/Local Income Tax, annual                        "
                "1,519.68          1,881.96\n"
                "State/Local Income Tax, monthly                         "
                "126.64            156.83\n"
                "Social Security                                       "
                "3,100.00          3,720.00\n"
                "Medicare                                                "
                "725.00            870.00\n"
                "Social Security-FICA, annual                          "
                "3,825.00          4,590.00\n"
                "Social Security-FICA, monthly                           "
                "318.75            382.50\n");
}

TEST(EstimateCommandTest, TextUnderTheTablesSaysSo) {
  CaseFile c = TwoParties();
  c.deductions_table(kTaxYearLine, kHis) = 1991;
  const std::string text = EstimateToText(
      EstimateCase(c, ShippedTaxPacks(), std::nullopt), "TWO.ATT");
  EXPECT_NE(text.find("Tax estimate of TWO.ATT, TAX YEAR 1991\n"
                      "Federal: the case's own tax tables (no year pack for "
                      "this year)\n"
                      "  For today's law: a TAX YEAR with a pack (see "
                      "`halvero packs`), or --year YEAR\n"),
            std::string::npos)
      << text;
  EXPECT_NE(
      text.find(
          "Tax on the three tiers                                9,800.50"),
      std::string::npos)
      << text;
  EXPECT_NE(text.find("Social Security-FICA is estimated only under a year "
                      "pack.\n"),
            std::string::npos);
  EXPECT_EQ(text.find("Social Security-FICA, annual"), std::string::npos);
}

TEST(EstimateCommandTest, PacksAreListedWithTheirSource) {
  const std::string text = PacksToText(ShippedTaxPacks(), {});
  const TaxPack& p2024 = *ShippedTaxPacks().ForYear(2024);
  EXPECT_EQ(text.rfind("2024  enacted  " + p2024.path + "\n      " +
                           p2024.source + "\n2025  enacted  ",
                       0),
            0u)
      << text;
  EXPECT_EQ(PacksToText(TaxPacks{}, {"/a/tax", "/b/tax"}),
            "No tax year packs found. Searched:\n  /a/tax\n  /b/tax\n");
  // A program copied away from its data looked nowhere, and says so.
  EXPECT_EQ(PacksToText(TaxPacks{}, {}),
            "No tax year packs found: no pack directory to look in (none "
            "beside the program, none named).\n");
}

TEST(EstimateCommandTest, StatePacksAreListedWithTheirSourceAndStatus) {
  const StatePacks& packs = ShippedStatePacks();
  const std::string text = StatePacksToText(packs, {});
  const StatePack& ca = *packs.Find("CA", 2024);
  EXPECT_EQ(text.rfind("CA 2024  enacted  " + ca.path + "\n      " + ca.source +
                           "\nCA 2025  enacted  ",
                       0),
            0u)
      << text;
  const StatePack& carried = *packs.Find("CA", 2026);
  EXPECT_NE(text.find("CA 2026  carried  " + carried.path + "\n      " +
                      carried.source + "\n      " + carried.status_note +
                      "\nIL 2024  enacted  "),
            std::string::npos)
      << text;
  EXPECT_EQ(StatePacksToText(StatePacks{}, {"/a/tax/state"}),
            "No state packs found. Searched:\n  /a/tax/state\n");
}

// Names and a pack's words come from outside: in every output of
// `estimate` and `packs` an escape sequence, a C1 control, DEL or a byte
// that is not UTF-8 is shown, never sent, and the JSON stays writable.
TEST(EstimateCommandTest, OutsideTextIsShownNeverSent) {
  TaxPacks packs = ShippedTaxPacks();
  for (TaxPack& p : packs.packs) {
    p.path = "/tax/\x1b]0;PWN\x07\xe9.json";
    p.source =
        "law \xc2\x9b"
        "31m\x7f";
  }
  const CaseEstimate e = EstimateCase(TwoParties(), packs, std::nullopt);
  const std::string outputs[] = {
      EstimateToText(e, "\x1b]0;PWN\x07.ATT"),
      EstimateToJson(e).dump(2),
      PacksToText(packs, {}),
      PacksToText(TaxPacks{}, {"/\x1b[2J"}),
  };
  for (const std::string& out : outputs) {
    SCOPED_TRACE(out.substr(0, 120));
    for (const char* raw : {"\x1b", "\x07", "\x7f", "\xc2\x9b", "\xe9"}) {
      EXPECT_EQ(out.find(raw), std::string::npos) << int(raw[0]);
    }
  }
  EXPECT_NE(outputs[0].find("\\x1b]0;PWN\\x07.ATT"), std::string::npos);
  EXPECT_NE(outputs[2].find("/tax/\\x1b]0;PWN\\x07\\xe9.json"),
            std::string::npos);
}

}  // namespace
}  // namespace halvero
