#include "workscreens/tax_tables_work_screen.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "model/default_tax_tables.h"
#include "model/income_tax_rows.h"
#include "model/shipped_packs_test_support.h"
#include "model/state_packs.h"
#include "model/tax_estimate.h"
#include "workscreens/work_screen_test_util.h"

namespace halvero {
namespace {

class TaxTablesWorkScreenTest : public ::testing::Test,
                                public WorkScreenFixture {
 protected:
  TaxTablesWorkScreenTest() {
    Open(kWorkTaxTables, kScreenFinancials, 7, 24, {20, 26, 40, 46, 60, 66}, 7);
  }
  void Draw() {
    s.screen_status = kStatusDraw;
    TaxTablesWorkScreen(s);
  }
  void Estimate() {
    s.screen_status = kStatusLeaveWork;
    TaxTablesWorkScreen(s);
  }
  double& Table(int row, int column) {
    return s.case_file.tax_rate_table(row, column);
  }
  double& Tax(int row, int party, int period) {
    return s.case_file.financials_table(row, party, period, kDataLine);
  }
  // HIS: the single earner; HERS: head of household itemizing.
  void TwoWorkedCases() {
    CaseFile& c = s.case_file;
    c.financials_table(1, kHis, kAnnual, kDataLine) = 50000;
    c.deductions_table(kFilingStatusLine, kHis) = 1;
    c.financials_table(1, kHers, kAnnual, kDataLine) = 30000;
    c.deductions_table(kFilingStatusLine, kHers) = 4;
    c.deductions_table(kChildrenLine, kHers) = 2;
    c.deductions_table(9, kHers) = 8000;
    c.deductions_table(15, kHers) = 2000;
    RecomputeTotalDeductions(c.deductions_table);
  }
};

TEST_F(TaxTablesWorkScreenTest, FirstDrawLoadsAndShowsTheDefaults) {
  Draw();
  EXPECT_EQ(s.case_file.TablesLoadedFlag(), 1);
  EXPECT_EQ(Row(1), Layout({{1, "  Press [F1] for further"}}));
  EXPECT_EQ(Row(2), Layout({{1, " details on TAX Tables 3"}}));
  EXPECT_EQ(Row(3), Layout({{1, "   Complete only"},
                            {34, "******* TAX TABLES *******"},
                            {70, "No Itemize"}}));
  EXPECT_EQ(Row(4), Layout({{1, " highlighted items"},
                            {21,
                             "---Lowest Tier--    ---Middle Tier--    "
                             "Highest    Standard"}}));
  EXPECT_EQ(Row(5), Layout({{21,
                             "Rate(%) Up to($)    Rate(%) Up to($)    "
                             "Rate(%)   Deduction"}}));
  EXPECT_EQ(Row(6), Layout({{1, " No.    'FEDERAL'"}}));
  EXPECT_EQ(Row(7), Layout({{1, " 1 Single"},
                            {21,
                             "15.00  20,350.00    28.00  49,300.00    "
                             "31.00   3,400.00"}}));
  EXPECT_EQ(Row(10), Layout({{1, " 4 Head Household"},
                             {21,
                              "15.00  27,300.00    28.00  70,450.00    "
                              "31.00   5,000.00"}}));
  EXPECT_EQ(Row(11), Layout({{1, " Deduction per Dependent    2,150.00"}}));
  EXPECT_EQ(Row(12), Layout({{1, " No.    'STATE'"}}));
  EXPECT_EQ(Row(13), Layout({{1, " 1 Single"},
                             {21,
                              " 2.50  35,000.00     4.25       0.00    "
                              " 0.00   4,000.00"}}));
  EXPECT_EQ(Row(17), Layout({{1, " Deduction per Dependent    1,500.00"}}));
  EXPECT_EQ(Row(18), Layout({{1, " No.    'LOCAL'"}}));
  EXPECT_EQ(Row(22), Layout({{1, " 4 Head Household"},
                             {21,
                              " 0.50       0.00     0.00       0.00    "
                              " 0.00       0.00"}}));
  EXPECT_EQ(Row(23), Layout({{1, " Deduction per Dependent    1,800.00"}}));
  EXPECT_EQ(Row(24), Layout({{39, "[F7]  ESTIMATE TAXES"}}));
  EXPECT_EQ(Row(25), Layout({{2, "[F1] HELP SCREEN"},
                             {19, "[F3] SAVE & EXIT"},
                             {39, "[F5] GO TO DEDUCTIONS"},
                             {61, "[F9] IMMEDIATE EXIT"}}));
  struct Colour {
    int row, column, fg, bg;
  } colours[] = {
      {1, 1, 10, 4},   {1, 26, 0, 0},   {2, 25, 10, 4}, {3, 1, 11, 1},
      {3, 20, 0, 3},   {3, 80, 0, 3},   {4, 19, 11, 1}, {4, 20, 0, 3},
      {5, 1, 0, 3},    {6, 1, 0, 3},    {6, 20, 7, 1},  {12, 19, 0, 3},
      {24, 39, 15, 4}, {24, 59, 15, 4}, {24, 60, 0, 0}, {25, 39, 0, 3},
  };
  for (const Colour& c : colours) {
    EXPECT_EQ(CellAt(c.row, c.column).fg, c.fg) << c.row << "," << c.column;
    EXPECT_EQ(CellAt(c.row, c.column).bg, c.bg) << c.row << "," << c.column;
  }
  EXPECT_EQ(s.screen_status, 20);
}

TEST_F(TaxTablesWorkScreenTest, ThePartiesStatusRowsAreHighlighted) {
  struct Case {
    double his, hers;
    std::vector<int> lit;  // status rows 1-4 in light cyan
  } cases[] = {
      {2, 4, {2, 4}},
      {0, 0, {}},
      {3, 3, {3}},
      {2.5, 1, {1}},  // compared exactly: 2.5 lights no row
  };
  for (const Case& c : cases) {
    s.case_file.deductions_table(kFilingStatusLine, kHis) = c.his;
    s.case_file.deductions_table(kFilingStatusLine, kHers) = c.hers;
    Draw();
    for (int block = 0; block < 3; ++block) {
      for (int k = 1; k <= 5; ++k) {
        const int row = 6 + 6 * block + k;
        const bool lit =
            k == 5 || std::find(c.lit.begin(), c.lit.end(), k) != c.lit.end();
        const int fg = lit ? 11 : 7;
        EXPECT_EQ(CellAt(row, 2).fg, fg)
            << c.his << "/" << c.hers << " " << row;
        EXPECT_EQ(CellAt(row, 33).fg, fg)
            << c.his << "/" << c.hers << " " << row;
        if (k < 5) {
          EXPECT_EQ(CellAt(row, 22).fg, fg) << row;
          EXPECT_EQ(CellAt(row, 75).fg, fg) << row;
        }
      }
    }
  }
}

TEST_F(TaxTablesWorkScreenTest, StoreLimitsPerColumn) {
  Draw();
  struct Case {
    int screen_row, column;
    const char* typed;
    int row, table_column;
    double value;
  } cases[] = {
      {7, 20, "100", 1, 1, 0},       {7, 20, "99.5", 1, 1, 99.5},
      {8, 26, "123456", 2, 2, 0},    {8, 26, "99999", 2, 2, 99999},
      {15, 40, "4.125", 8, 3, 4.12}, {16, 46, "12345.678", 9, 4, 12345.67},
      {20, 60, "-9", 12, 5, -9},     {22, 66, "2500", 14, 6, 2500},
      {19, 66, "123456", 11, 6, 0},
  };
  for (const Case& c : cases) {
    Table(c.row, c.table_column) = 7;
    Type(TaxTablesWorkScreen, c.screen_row, c.column, c.typed);
    EXPECT_DOUBLE_EQ(Table(c.row, c.table_column), c.value) << c.typed;
    EXPECT_EQ(s.screen_status, c.column);
  }
}

TEST_F(TaxTablesWorkScreenTest, PerDependantRowsTakeColumnTwoOnly) {
  Draw();
  Table(5, 5) = 3;
  Type(TaxTablesWorkScreen, 11, 60, "2300");
  EXPECT_EQ(Table(5, 2), 2300);
  EXPECT_EQ(Table(5, 5), 3);
  EXPECT_EQ(s.screen_status, 26);
  Type(TaxTablesWorkScreen, 11, 66, "123");  // the loaded flag is not typed
  EXPECT_EQ(Table(5, 2), 123);
  EXPECT_EQ(s.case_file.TablesLoadedFlag(), 1);
  Type(TaxTablesWorkScreen, 23, 20, "123456");
  EXPECT_EQ(Table(15, 2), 0);
  EXPECT_EQ(Table(15, 1), 0);
}

TEST_F(TaxTablesWorkScreenTest, EditsSurviveAndRetrievedTablesAreKept) {
  Draw();
  Type(TaxTablesWorkScreen, 7, 26, "21000");
  Draw();
  EXPECT_EQ(Table(1, 2), 21000);
  EXPECT_EQ(Row(7).substr(27, 9), "21,000.00");

  // A case saved before the tables were loaded keeps its zero tables.
  s.case_file.tax_rate_table.Fill(0);
  s.case_file.TablesLoadedFlag() = 1;
  Draw();
  EXPECT_EQ(Table(1, 2), 0);
  // While a retrieved case is recomputed nothing is loaded.
  s.case_file.TablesLoadedFlag() = 0;
  s.case_file.RetrievalMarker() = kRetrievalMarker;
  Draw();
  EXPECT_EQ(Table(1, 2), 0);
  EXPECT_EQ(s.case_file.TablesLoadedFlag(), 0);
}

TEST_F(TaxTablesWorkScreenTest, EstimateShowsBothPartiesAndCarriesOnYes) {
  Draw();
  TwoWorkedCases();
  Tax(kFederalTaxRow, kHis, kAnnual) = -1;
  term.Key(kKeyEnter).Key(kScanDown).Type("Y");
  Estimate();
  EXPECT_TRUE(term.empty());
  EXPECT_EQ(Row(10), Layout({{1,
                              "  ESTIMATED TAXES             --------- HIS "
                              "--------    -------- HERS ---------"}}));
  EXPECT_EQ(Row(11), Layout({{33,
                              "Annual       Monthly       Annual       "
                              "Monthly"}}));
  EXPECT_EQ(Row(12), Layout({{1, " Federal Income Taxes"},
                             {26, "     9,800.40"},
                             {40, "       816.70"},
                             {53, "     2,032.44"},
                             {67, "       169.37"}}));
  EXPECT_EQ(Row(13), Layout({{1, " State/Loc Income Taxes"},
                             {26, "     1,519.68"},
                             {40, "       126.64"},
                             {53, "       646.68"},
                             {67, "        53.89"}}));
  EXPECT_EQ(Row(14).substr(0, 50), std::string(50, ' '));
  EXPECT_EQ(Row(15).substr(19, 31), " Do you wish to carry results  ");
  EXPECT_EQ(Row(16).substr(19, 31), " back to DATA screen? (Yes/No) ");
  struct Colour {
    int row, column, fg, bg;
  } colours[] = {
      {10, 1, 15, 4}, {13, 80, 15, 4}, {14, 1, 15, 4}, {14, 19, 15, 4},
      {14, 20, 0, 7}, {14, 50, 0, 7},  {14, 51, 7, 1}, {15, 21, 0, 7},
      {17, 50, 0, 7}, {9, 1, 7, 1},
  };
  for (const Colour& c : colours) {
    EXPECT_EQ(CellAt(c.row, c.column).fg, c.fg) << c.row << "," << c.column;
    EXPECT_EQ(CellAt(c.row, c.column).bg, c.bg) << c.row << "," << c.column;
  }
  EXPECT_DOUBLE_EQ(Tax(kFederalTaxRow, kHis, kAnnual), 9800.40);
  EXPECT_DOUBLE_EQ(Tax(kFederalTaxRow, kHis, kMonthly), 816.70);
  EXPECT_DOUBLE_EQ(Tax(kStateTaxRow, kHis, kAnnual), 1519.68);
  EXPECT_DOUBLE_EQ(Tax(kStateTaxRow, kHis, kMonthly), 126.64);
  EXPECT_DOUBLE_EQ(Tax(kFederalTaxRow, kHers, kAnnual), 2032.44);
  EXPECT_DOUBLE_EQ(Tax(kFederalTaxRow, kHers, kMonthly), 169.37);
  EXPECT_DOUBLE_EQ(Tax(kStateTaxRow, kHers, kAnnual), 646.68);
  EXPECT_DOUBLE_EQ(Tax(kStateTaxRow, kHers, kMonthly), 53.89);
  EXPECT_EQ(s.case_file.financials_table(kFederalTaxRow, kHis, kAnnual, 1), 0);
  EXPECT_EQ(con.foreground(), 7);
  EXPECT_EQ(con.background(), 1);

  // The same data a second time stores the same values.
  term.Key("y");
  Estimate();
  EXPECT_DOUBLE_EQ(Tax(kFederalTaxRow, kHis, kAnnual), 9800.40);
  EXPECT_DOUBLE_EQ(Tax(kStateTaxRow, kHers, kMonthly), 53.89);
}

// Taxes past what one amount of a case holds (from 12 x the largest monthly
// salary, as an import may bring) are shown but never carried: a case saved
// with them could not be opened again.
TEST_F(TaxTablesWorkScreenTest, TaxesPastWhatACaseHoldsAreNotCarried) {
  Draw();
  s.case_file.financials_table(1, kHis, kMonthly, kDataLine) = 999999999999.99;
  s.case_file.financials_table(1, kHis, kAnnual, kDataLine) = 11999999999999.88;
  s.case_file.deductions_table(kFilingStatusLine, kHis) = 1;
  term.Key("y");
  EXPECT_THROW(Estimate(), ScriptEnded);  // at the message's key
  EXPECT_EQ(Tax(kFederalTaxRow, kHis, kAnnual), 0);
  EXPECT_EQ(Tax(kStateTaxRow, kHis, kMonthly), 0);
  EXPECT_NE(Row(20).find("beyond what a case can hold"), std::string::npos)
      << Row(20);
}

TEST_F(TaxTablesWorkScreenTest, EstimateStoresNothingOnNo) {
  Draw();
  TwoWorkedCases();
  Tax(kFederalTaxRow, kHis, kAnnual) = -12;
  term.Key("n");
  Estimate();
  EXPECT_EQ(Tax(kFederalTaxRow, kHis, kAnnual), -12);
  EXPECT_EQ(Tax(kStateTaxRow, kHers, kMonthly), 0);
}

TEST_F(TaxTablesWorkScreenTest, EstimateKeepsWaitingOnOtherKeys) {
  Draw();
  TwoWorkedCases();
  term.Key(kKeyEsc).Key(kScanF5).Type("x");
  EXPECT_THROW(Estimate(), ScriptEnded);
  EXPECT_EQ(Tax(kFederalTaxRow, kHis, kAnnual), 0);
}

}  // namespace
}  // namespace halvero

namespace halvero {
namespace {

// TAX YEAR 2025 with the shipped year packs: the FEDERAL block is the law.
class TaxTablesPackYearTest : public TaxTablesWorkScreenTest {
 protected:
  TaxTablesPackYearTest() {
    s.tax_packs = ShippedTaxPacks();
    s.case_file.deductions_table(kTaxYearLine, kHis) = 2025;
  }
  void Store(int row, int column, const std::string& text) {
    Type(TaxTablesWorkScreen, row, column, text);
  }
  // HIS Single with 50,000.00, HERS Head Household with two children and
  // `hers_income`.
  void Parties(double hers_income) {
    CaseFile& c = s.case_file;
    c.financials_table(1, kHis, kAnnual, kDataLine) = 50000;
    c.deductions_table(kFilingStatusLine, kHis) = 1;
    c.financials_table(1, kHers, kAnnual, kDataLine) = hers_income;
    c.deductions_table(kFilingStatusLine, kHers) = 4;
    c.deductions_table(kChildrenLine, kHers) = 2;
  }
};

TEST_F(TaxTablesPackYearTest, TheFederalBlockShowsThePackReadOnly) {
  s.case_file.deductions_table(kFilingStatusLine, kHers) = 4;
  Draw();
  EXPECT_EQ(Row(6), Layout({{1,
                             " FEDERAL 2025 law    Tier 1  Tier 2  Tier 3  "
                             "Tier 4  Tier 5  Tier 6 Standard"}}));
  EXPECT_EQ(Row(7), Layout({{1, " 1 Single"},
                            {20,
                             "  11,925  48,475 103,350 197,300 250,525 "
                             "626,350 15,750.00"}}));
  EXPECT_EQ(Row(10), Layout({{1, " 4 Head Household"},
                             {20,
                              "  17,000  64,850 103,350 197,300 250,500 "
                              "626,350 23,625.00"}}));
  EXPECT_EQ(Row(11), Layout({{1,
                              " Rate(%) per tier     10.00   12.00   "
                              "22.00   24.00   32.00   35.00     37.00"}}));
  // STATE and LOCAL are the case's own tables, as in any year.
  EXPECT_EQ(Row(12), Layout({{1, " No.    'STATE'"}}));
  EXPECT_EQ(Row(17), Layout({{1, " Deduction per Dependent    1,500.00"}}));
  struct Colour {
    int row, column, fg, bg;
  } colours[] = {
      {6, 1, 0, 3},    {6, 76, 0, 3},  {6, 77, 7, 1},   {7, 27, 7, 1},
      {10, 27, 11, 1}, {11, 1, 11, 1}, {11, 77, 11, 1},
  };
  for (const Colour& c : colours) {
    EXPECT_EQ(CellAt(c.row, c.column).fg, c.fg) << c.row << "," << c.column;
    EXPECT_EQ(CellAt(c.row, c.column).bg, c.bg) << c.row << "," << c.column;
  }

  const TaxRateTable before = s.case_file.tax_rate_table;
  Store(7, 20, "99");
  EXPECT_EQ(s.screen_status, 20);
  Store(9, 66, "1234");
  Store(11, 40, "2300");
  EXPECT_EQ(s.screen_status, 40) << "the cursor stays on the rate row";
  EXPECT_EQ(s.case_file.tax_rate_table, before);
  Store(13, 20, "3");  // STATE takes entries as before
  EXPECT_EQ(Table(6, 1), 3);
}

// Both parties' tax states with a pack: the STATE block shows that law,
// read-only. New York 2025 (Tax Law 601, 614, 616): 4 % to 10.9 % for
// every status, standard deduction 8,000 Single and 11,200 head of
// household, 1,000 for each dependant.
TEST_F(TaxTablesPackYearTest, TheStateBlockShowsTheStatesLawReadOnly) {
  s.state_packs =
      LoadStatePacks({std::string(HALVERO_SOURCE_DATA_DIR) + "/tax/state"});
  s.additions.tax_state = {"NY", "NY"};
  s.case_file.deductions_table(kFilingStatusLine, kHers) = 4;
  Draw();
  EXPECT_EQ(Row(12), Layout({{1, " STATE NY 2025 law"},
                             {20, "NY  rates (%)   Standard"}}));
  EXPECT_EQ(Row(13),
            Layout({{1, " 1 Single"}, {20, "   4.00-10.90   8,000.00"}}));
  EXPECT_EQ(Row(16), Layout({{1, " 4 Head Household"},
                             {20, "   4.00-10.90  11,200.00"}}));
  EXPECT_EQ(Row(17),
            Layout({{1, " Per dependant"}, {20, "NY exemption 1,000.00"}}));
  const TaxRateTable before = s.case_file.tax_rate_table;
  Store(13, 20, "3");
  Store(17, 26, "900");
  EXPECT_EQ(s.case_file.tax_rate_table, before);

  // Two states: each in its half of the rows.
  s.additions.tax_state.hers = "CA";
  Draw();
  EXPECT_EQ(Row(12).substr(0, 19), " STATE NY+CA 2025  ");
  EXPECT_EQ(Row(12).substr(49, 24), "CA  rates (%)   Standard");

  // Only HIS's: the table is HERS's and takes entries; its header says so.
  s.additions.tax_state.hers = "NJ";  // no pack
  Draw();
  EXPECT_EQ(Row(12), Layout({{1, " No.    'STATE'"},
                             {20, "HIS: NY 2025 law; HERS: this table"}}));
  Store(13, 20, "3");
  EXPECT_EQ(Table(6, 1), 3);
}

TEST_F(TaxTablesPackYearTest, AYearWithoutPackShowsTheTables) {
  s.case_file.deductions_table(kTaxYearLine, kHis) = 2031;
  Draw();
  EXPECT_EQ(Row(6), Layout({{1, " No.    'FEDERAL'"}}));
  Store(7, 20, "16");
  EXPECT_EQ(Table(1, 1), 16);
}

TEST_F(TaxTablesPackYearTest, EstimateAddsFicaAndCarriesThreeRows) {
  Draw();
  Parties(90000);
  term.Type("y");
  Estimate();
  EXPECT_EQ(Row(12), Layout({{1, " Federal Income Taxes"},
                             {26, "     3,871.44"},
                             {40, "       322.62"},
                             {53, "     3,377.40"},
                             {67, "       281.45"}}));
  EXPECT_EQ(Row(13), Layout({{1, " State/Loc Income Taxes"},
                             {26, "     1,519.68"},
                             {40, "       126.64"},
                             {53, "     3,231.96"},
                             {67, "       269.33"}}));
  EXPECT_EQ(Row(14), Layout({{1, " Social Security-FICA"},
                             {26, "     3,825.00"},
                             {40, "       318.75"},
                             {53, "     6,885.00"},
                             {67, "       573.75"}}));
  EXPECT_EQ(Row(15).substr(0, 50), std::string(50, ' '));
  EXPECT_EQ(Row(16).substr(19, 31), " Do you wish to carry results  ");
  EXPECT_EQ(Row(17).substr(19, 31), " back to DATA screen? (Yes/No) ");
  EXPECT_EQ(Row(19).find("refund"), std::string::npos);
  EXPECT_EQ(CellAt(15, 19).bg, 4);
  EXPECT_EQ(CellAt(18, 20).bg, 7);
  struct Carried {
    int row, party;
    double annual, monthly;
  } carried[] = {
      {kFederalTaxRow, kHis, 3871.44, 322.62},
      {kFederalTaxRow, kHers, 3377.40, 281.45},
      {kStateTaxRow, kHis, 1519.68, 126.64},
      {kStateTaxRow, kHers, 3231.96, 269.33},
      {kFicaRow, kHis, 3825.00, 318.75},
      {kFicaRow, kHers, 6885.00, 573.75},
  };
  // Under a year's law the income-tax rows are carried as expenses already
  // (below 0), so that a refund can stand above 0; FICA as before.
  for (const Carried& c : carried) {
    const double sign = IsIncomeTaxRow(c.row) ? -1 : 1;
    EXPECT_DOUBLE_EQ(Tax(c.row, c.party, kAnnual), sign * c.annual) << c.row;
    EXPECT_DOUBLE_EQ(Tax(c.row, c.party, kMonthly), sign * c.monthly) << c.row;
  }
}

// The figures only some cases have get lines of their own below FICA, and
// the question moves down under them. HERS at 18,000 with two children:
// the earned income credit's plateau, 7,152 (Rev. Proc. 2024-40, 2025).
// HIS with 10,000 of his 50,000 from self-employment (case details):
// 10,000 x 92.35 % = 9,235 at 12.4 % + 2.9 % = 1,145.14 + 267.82 (IRS
// Schedule SE).
TEST_F(TaxTablesPackYearTest, CreditsAndSelfEmploymentHaveLinesOfTheirOwn) {
  Draw();
  Parties(18000);
  s.additions.income_kinds.his.self_employment = 1000000;
  term.Type("n");
  Estimate();
  EXPECT_EQ(Row(15), Layout({{1, "   incl. earned income credit"},
                             {26, "         0.00"},
                             {40, "         0.00"},
                             {53, "     7,152.00"},
                             {67, "       596.00"}}));
  EXPECT_EQ(Row(16), Layout({{1, "   incl. self-employment tax"},
                             {26, "     1,412.96"},
                             {40, "       117.74"},
                             {53, "         0.00"},
                             {67, "         0.00"}}));
  EXPECT_EQ(Row(17).substr(0, 18), "   QBI deduction (");
  EXPECT_EQ(Row(19).substr(19, 31), " Do you wish to carry results  ");
}

TEST_F(TaxTablesPackYearTest, ARefundIsCarriedAsMoneyComingIn) {
  Draw();
  Parties(60000);
  term.Type("y");
  Estimate();
  EXPECT_EQ(Row(12).substr(52), "      -375.00        -31.25 ");
  EXPECT_EQ(Row(19).substr(19, 31), " A refund is carried as income ");
  EXPECT_DOUBLE_EQ(Tax(kFederalTaxRow, kHers, kAnnual), 375.00);
  EXPECT_DOUBLE_EQ(Tax(kFederalTaxRow, kHers, kMonthly), 31.25);
  EXPECT_DOUBLE_EQ(Tax(kFicaRow, kHers, kAnnual), 4590.00);
  EXPECT_DOUBLE_EQ(Tax(kFederalTaxRow, kHis, kAnnual), -3871.44);
  // The DATA screen keeps the refund above 0 and counts it in the balance.
  RecomputeFinancials(s.case_file);
  EXPECT_DOUBLE_EQ(Tax(kFederalTaxRow, kHers, kMonthly), 31.25);
  EXPECT_DOUBLE_EQ(Tax(kBalanceRow, kHers, kMonthly),
                   Tax(1, kHers, kMonthly) + 31.25 +
                       Tax(kStateTaxRow, kHers, kMonthly) +
                       Tax(kFicaRow, kHers, kMonthly));
}

}  // namespace
}  // namespace halvero
