#include "engine/move_highlight.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>

#include "console/screen_test_support.h"
#include "console/script_terminal.h"
#include "datascreens/assets_screen.h"
#include "datascreens/children_screen.h"
#include "datascreens/financials_screen.h"
#include "model/cell_layouts.h"
#include "model/screen_geometry.h"
#include "workscreens/assets_work_screen.h"
#include "workscreens/children_work_screen.h"
#include "workscreens/financials_work_screen.h"

namespace halvero {
namespace {

class MoveHighlightTest : public testing::Test {
 protected:
  MoveHighlightTest() { PutRowLabels(s.case_file); }

  // Puts the grid of a screen into the state record as the engine does.
  void Grid(int screen, int work = kWorkNone, int data_row = 0) {
    const GridGeometry g = GridFor(screen, work);
    s.screen_state(kScreen) = g.screen;
    s.screen_state(kWorkCode) = work;
    for (int i = 0; i < 8; ++i)
      s.screen_state(kCursorColumns + i) = g.columns[i];
    s.screen_state(kSavedDataRow) = data_row;
    con.SetColours(7, 1);
    con.ClearScreen();
  }
  void Move(int prev_row, int prev_column, int row, int column) {
    s.screen_state(kPrevRow) = prev_row;
    s.screen_state(kPrevColumn) = prev_column;
    s.screen_state(kNewRow) = row;
    s.screen_state(kNewColumn) = column;
    MoveHighlight(s);
  }
  std::string Text(int row, int column, int length) const {
    return con.screen().RowBytes(row).substr(column - 1, length);
  }

  ScriptTerminal term;
  Console con{term};
  Shared s{con};
};

TEST_F(MoveHighlightTest, ChildrenCellAndRow) {
  Grid(kScreenChildren);
  ChildrenTable& t = s.case_file.children_table;
  t(1, kAnnual, kDataLine) = 1200;
  t(2, kAnnual, kDataLine) = 12;
  t(2, kMonthly, kDataLine) = 1;
  Move(4, 42, 5, 42);
  EXPECT_EQ(Text(4, 42, 14), "      1,200.00");
  EXPECT_EQ(ColourCells(con.screen(), 4, 42, 14), Painted(7, 1, 14));
  EXPECT_EQ(Text(5, 43, 13), "        12.00");
  EXPECT_EQ(ColourCells(con.screen(), 5, 43, 13), Painted(1, 7, 13));
  EXPECT_EQ(ColourCells(con.screen(), 5, 42, 1), Painted(7, 1, 1));
  EXPECT_EQ(Text(5, 57, 14), "          1.00");
  EXPECT_EQ(ColourCells(con.screen(), 5, 57, 14), Painted(7, 1, 14));
  EXPECT_EQ(con.foreground(), 7);
  EXPECT_EQ(con.background(), 1);
}

TEST_F(MoveHighlightTest, PreviousLabelColumnReadAsFirstValueColumn) {
  Grid(kScreenAssets);
  s.case_file.assets_table(3, kCommon, kDataLine) = 77;
  Move(13, 1, 11, 46);
  EXPECT_EQ(Text(13, 27, 16), "           77.00");
  EXPECT_EQ(ColourCells(con.screen(), 13, 27, 16), Painted(7, 1, 16));
  EXPECT_EQ(ColourCells(con.screen(), 11, 46, 16), Painted(1, 7, 16));
}

TEST_F(MoveHighlightTest, AssetsDebitShownNegative) {
  Grid(kScreenAssets);
  s.case_file.assets_table(8, kHersOwner, kDataLine) = -500;
  Move(18, 63, 18, 63);
  EXPECT_EQ(Text(18, 63, 16), "         -500.00");
  EXPECT_EQ(ColourCells(con.screen(), 18, 63, 16), Painted(1, 7, 16));
}

TEST_F(MoveHighlightTest, FinancialsBothRowsReprinted) {
  Grid(kScreenFinancials);
  FinancialsTable& t = s.case_file.financials_table;
  t(kAlimonyRow, kHis, kMonthly, kDataLine) = 40;
  t(kAlimonyRow, kHers, kMonthly, kDataLine) = -40;
  t(kAlimonyRow, kHers, kAnnual, kDataLine) = -480;
  t(1, kHers, kAnnual, kDataLine) = 3;
  Move(4, 24, 5, 38);
  EXPECT_EQ(Text(4, 52, 14), "          3.00");
  EXPECT_EQ(ColourCells(con.screen(), 4, 24, 56), Painted(7, 1, 56));
  EXPECT_EQ(Text(5, 38, 14), "         40.00");
  EXPECT_EQ(ColourCells(con.screen(), 5, 38, 14), Painted(1, 7, 14));
  EXPECT_EQ(Text(5, 52, 14), "       -480.00");
  EXPECT_EQ(Text(5, 66, 14), "        -40.00");
  EXPECT_EQ(ColourCells(con.screen(), 5, 52, 28), Painted(7, 1, 28));
}

TEST_F(MoveHighlightTest, ChildrenWorkLabelAndAmounts) {
  Grid(kScreenChildren, kWorkChildren, 6);  // DATA row 3
  s.case_file.children_labels(3, 2) = "Shoes";
  s.case_file.children_table(3, kAnnual, 2) = 120;
  s.case_file.children_table(3, kMonthly, 2) = 10;
  Move(4, 42, 4, 1);
  EXPECT_EQ(Text(4, 3, 28), "Shoes                       ");
  EXPECT_EQ(ColourCells(con.screen(), 4, 3, 28), Painted(1, 7, 28));
  Move(4, 1, 4, 61);
  EXPECT_EQ(ColourCells(con.screen(), 4, 3, 28), Painted(7, 1, 28));
  EXPECT_EQ(Text(4, 42, 12), "      120.00");
  EXPECT_EQ(ColourCells(con.screen(), 4, 42, 12), Painted(7, 1, 12));
  EXPECT_EQ(Text(4, 59, 12), "       10.00");
  EXPECT_EQ(ColourCells(con.screen(), 4, 59, 12), Painted(1, 7, 12));
}

TEST_F(MoveHighlightTest, AssetsAndFinancialsWorkCells) {
  Grid(kScreenAssets, kWorkAssets, 21);  // Other Debts, row 11
  s.case_file.assets_labels(11, 1) = "Car loan";
  s.case_file.assets_table(11, kHisOwner, 1) = 900;
  Move(3, 1, 3, 45);
  EXPECT_EQ(Text(3, 2, 28), "Car loan                    ");
  EXPECT_EQ(ColourCells(con.screen(), 3, 2, 28), Painted(7, 1, 28));
  EXPECT_EQ(Text(3, 45, 14), "        900.00");
  EXPECT_EQ(ColourCells(con.screen(), 3, 45, 14), Painted(1, 7, 14));

  Grid(kScreenFinancials, kWorkFinancials, 4);  // row 1
  s.case_file.financials_labels(1, 20) = "Bonus";
  s.case_file.financials_table(1, kHers, kMonthly, 20) = 5;
  Move(22, 24, 22, 1);
  EXPECT_EQ(Text(22, 2, 23), "Bonus                  ");
  EXPECT_EQ(ColourCells(con.screen(), 22, 2, 23), Painted(1, 7, 23));
  Move(22, 1, 22, 66);
  EXPECT_EQ(ColourCells(con.screen(), 22, 2, 23), Painted(7, 1, 23));
  EXPECT_EQ(ColourCells(con.screen(), 22, 24, 42), Painted(7, 1, 42));
  EXPECT_EQ(Text(22, 66, 14), "          5.00");
  EXPECT_EQ(ColourCells(con.screen(), 22, 66, 14), Painted(1, 7, 14));
}

// The screen routine and the highlight print each cell from one
// description: the cursor cell shows the characters the routine drew, only
// in other colours, its bar ends where the drawn amount ends, and a cell the
// cursor has left looks exactly as drawn again.
TEST_F(MoveHighlightTest, CellsShowWhatTheScreenRoutineDrew) {
  struct Case {
    const char* name;
    int screen;
    int work;
    int data_row;  // the DATA cell's screen row behind a WORK screen
    void (*routine)(Shared&);
    int row;  // the cursor row tried
  };
  const Case cases[] = {
      {"children", kScreenChildren, kWorkNone, 0, ChildrenScreen, 5},
      {"assets", kScreenAssets, kWorkNone, 0, AssetsScreen, 12},
      {"financials", kScreenFinancials, kWorkNone, 0, FinancialsScreen, 7},
      {"children WORK", kScreenChildren, kWorkChildren, 6, ChildrenWorkScreen,
       4},
      {"assets WORK", kScreenAssets, kWorkAssets, 21, AssetsWorkScreen, 22},
      {"financials WORK", kScreenFinancials, kWorkFinancials, 4,
       FinancialsWorkScreen, 3},
  };
  for (const Case& k : cases) {
    SCOPED_TRACE(k.name);
    Grid(k.screen, k.work, k.data_row);
    s.screen_state(kDataRow) = k.data_row;
    CaseFile& c = s.case_file;
    if (k.work == kWorkNone) {
      const DataScreenLayout& layout = *DataLayoutFor(k.screen);
      for (int j = 0; j < layout.column_count; ++j) {
        layout.cell(c, layout.grid.line_at(k.row), j, kDataLine) =
            -1234.5 * (j + 1);
      }
    } else {
      const ItemizingLayout& layout = *ItemizingLayoutFor(k.work);
      const int r = layout.data_grid.line_at(k.data_row);
      layout.label(c, r, WorkLineAt(k.row)) = "Rent";
      for (int j = 0; j < layout.column_count; ++j) {
        layout.cell(c, r, j, WorkLineAt(k.row)) = 1234.5 * (j + 1);
      }
    }
    s.screen_status = kStatusDraw;
    k.routine(s);
    const std::string text = con.screen().RowBytes(k.row);
    const std::string colours = ColourCells(con.screen(), k.row, 1, 80);
    const GridGeometry grid = GridFor(k.screen, k.work);
    for (int i = 0; i < 8 && (i == 0 || grid.columns[i] != grid.columns[i - 1]);
         ++i) {
      const int column = grid.columns[i];
      SCOPED_TRACE(column);
      Move(k.row, column, k.row, column);
      EXPECT_EQ(con.screen().RowBytes(k.row), text);
      std::size_t first = 80;
      std::size_t last = 0;
      for (std::size_t x = 0; x < 80; ++x) {
        if (con.screen().at(k.row, static_cast<int>(x) + 1).bg != kLightGrey) {
          continue;
        }
        first = std::min(first, x);
        last = x;
      }
      ASSERT_LT(first, 80u);
      EXPECT_EQ(ColourCells(con.screen(), k.row, static_cast<int>(first) + 1,
                            static_cast<int>(last - first + 1)),
                Painted(kBlue, kLightGrey, static_cast<int>(last - first + 1)));
      if (column != 1) {
        // An amount's bar ends with its last digit.
        EXPECT_EQ(text[last], '0');
        EXPECT_TRUE(last == 79 || text[last + 1] == ' ');
      }
      Move(k.row, column, k.row + 1, column);
      EXPECT_EQ(con.screen().RowBytes(k.row), text);
      EXPECT_EQ(ColourCells(con.screen(), k.row, 1, 80), colours);
    }
  }
}

TEST_F(MoveHighlightTest, DeductionTaxYearAndLines) {
  Grid(kScreenFinancials, kWorkDeduction, 7);
  DeductionsTable& t = s.case_file.deductions_table;
  t(1, kHis) = 1991;
  t(3, kHers) = 3;
  t(5, kHis) = 1234.5;
  // The tax year, left from the HERS column: light cyan on black at 50.
  Move(2, 63, 4, 63);
  EXPECT_EQ(Text(2, 50, 4), "1991");
  EXPECT_EQ(ColourCells(con.screen(), 2, 50, 4), Painted(11, 0, 4));
  EXPECT_EQ(Text(4, 68, 4), "   3");
  EXPECT_EQ(ColourCells(con.screen(), 4, 68, 4), Painted(1, 7, 4));
  Move(4, 63, 8, 45);
  EXPECT_EQ(ColourCells(con.screen(), 4, 68, 4), Painted(7, 1, 4));
  EXPECT_EQ(Text(8, 46, 10), "  1,234.50");
  EXPECT_EQ(ColourCells(con.screen(), 8, 46, 10), Painted(1, 7, 10));
  Move(8, 45, 2, 63);
  EXPECT_EQ(ColourCells(con.screen(), 2, 50, 4), Painted(1, 7, 4));
  EXPECT_EQ(Text(6, 1, 80), std::string(80, ' '));
}

TEST_F(MoveHighlightTest, TaxTablesRatesAmountsAndPerDependantRow) {
  Grid(kScreenFinancials, kWorkTaxTables, 7);
  TaxRateTable& t = s.case_file.tax_rate_table;
  t(1, 1) = 15;
  t(6, 2) = 2500;   // STATE row 1, screen row 13
  t(15, 2) = 2150;  // LOCAL per dependant, screen row 23
  Move(7, 20, 13, 26);
  EXPECT_EQ(Text(7, 20, 6), " 15.00");
  EXPECT_EQ(ColourCells(con.screen(), 7, 20, 6), Painted(7, 1, 6));
  EXPECT_EQ(Text(13, 27, 10), "  2,500.00");
  EXPECT_EQ(ColourCells(con.screen(), 13, 27, 10), Painted(1, 7, 10));
  Move(13, 26, 23, 60);
  EXPECT_EQ(Text(23, 27, 10), "  2,150.00");
  EXPECT_EQ(ColourCells(con.screen(), 23, 27, 10), Painted(1, 7, 10));
  EXPECT_EQ(Text(23, 60, 10), std::string(10, ' '));
}

TEST_F(MoveHighlightTest, FileBoxCells) {
  Grid(kScreenRetrieveBox);
  DirListing& d = s.dir_listing;
  d(kDirPath) = "C:\\LEGAL";
  d(kDirFirstFile + 10) = "SAMPLE  ";  // row 13, column 20
  d(104) = "..      ";
  d(kDirCodeword) = "TuLiP";
  s.screen_state(kJustChosen) = 0;
  Move(8, 10, 13, 20);
  EXPECT_EQ(Text(8, 15, 43), "C:\\LEGAL" + std::string(35, ' '));
  EXPECT_EQ(ColourCells(con.screen(), 8, 15, 43), Painted(15, 0, 43));
  EXPECT_EQ(Text(13, 20, 8), "SAMPLE  ");
  EXPECT_EQ(ColourCells(con.screen(), 13, 20, 8), Painted(1, 7, 8));
  Move(13, 20, 8, 62);
  EXPECT_EQ(ColourCells(con.screen(), 13, 20, 8), Painted(15, 0, 8));
  EXPECT_EQ(Text(8, 62, 8), "..      ");
  EXPECT_EQ(ColourCells(con.screen(), 8, 62, 8), Painted(1, 7, 8));
  // The codeword line only after a choice, and never readable.
  Move(8, 62, 10, 20);
  EXPECT_EQ(Text(10, 20, 10), std::string(10, ' '));
  s.screen_state(kJustChosen) = 1;
  Move(8, 62, 10, 20);
  // The field is drawn, but no character of the codeword reaches the screen.
  EXPECT_EQ(Text(10, 20, 10), std::string(10, ' '));
  EXPECT_EQ(ColourCells(con.screen(), 10, 20, 10), Painted(7, 7, 10));
  for (int r = 1; r <= 25; ++r) {
    EXPECT_EQ(con.screen().RowText(r).find("TuLiP"), std::string::npos) << r;
  }
}

TEST_F(MoveHighlightTest, ColumnOutsideGridDrawsNothing) {
  Grid(kScreenFinancials);
  s.case_file.financials_table(1, kHis, kAnnual, kDataLine) = 9;
  const CellScreen before = con.screen();
  Move(4, 30, 4, 31);
  EXPECT_EQ(con.screen(), before);
  Grid(kScreenFinancials, kWorkTaxTables, 7);
  const CellScreen blank = con.screen();
  Move(12, 20, 30, 20);  // a heading row and a row off the screen
  EXPECT_EQ(con.screen(), blank);
}

}  // namespace
}  // namespace halvero
