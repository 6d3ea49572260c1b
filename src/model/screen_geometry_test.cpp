#include "model/screen_geometry.h"

#include <gtest/gtest.h>

#include "model/shared.h"

namespace halvero {
namespace {

struct ClickCase {
  const char* name;
  int screen;
  int work;
  int x;
  int y;
  GridCell want;
};

// Pixel positions on each screen and the cell a left click there selects;
// the cases sit on both sides of every column window.
const ClickCase kClicks[] = {
    {"children first", kScreenChildren, 0, 336, 24, {4, 42}},
    {"children Annual window end", kScreenChildren, 0, 430, 40, {6, 42}},
    {"children Monthly", kScreenChildren, 0, 440, 80, {11, 57}},
    {"assets Common", kScreenAssets, 0, 232, 80, {11, 27}},
    {"assets Common window end", kScreenAssets, 0, 335, 88, {12, 27}},
    {"assets His", kScreenAssets, 0, 336, 96, {13, 46}},
    {"assets His window end", kScreenAssets, 0, 487, 96, {13, 46}},
    {"assets Hers", kScreenAssets, 0, 496, 160, {21, 63}},
    {"financials HIS Annual", kScreenFinancials, 0, 208, 24, {4, 24}},
    {"financials HIS Annual end", kScreenFinancials, 0, 295, 24, {4, 24}},
    {"financials HIS Monthly", kScreenFinancials, 0, 296, 32, {5, 38}},
    {"financials HERS Annual", kScreenFinancials, 0, 408, 40, {6, 52}},
    {"financials HERS Annual end", kScreenFinancials, 0, 519, 40, {6, 52}},
    {"financials HERS Monthly", kScreenFinancials, 0, 520, 176, {23, 66}},
    {"children WORK label", kScreenChildren, kWorkChildren, 16, 16, {3, 1}},
    {"children WORK label end",
     kScreenChildren,
     kWorkChildren,
     335,
     16,
     {3, 1}},
    {"children WORK Annual", kScreenChildren, kWorkChildren, 336, 24, {4, 42}},
    {"children WORK Monthly",
     kScreenChildren,
     kWorkChildren,
     424,
     168,
     {22, 61}},
    {"assets WORK label", kScreenAssets, kWorkAssets, 239, 16, {3, 1}},
    {"assets WORK Common", kScreenAssets, kWorkAssets, 240, 16, {3, 28}},
    {"assets WORK His", kScreenAssets, kWorkAssets, 328, 16, {3, 45}},
    {"assets WORK Hers", kScreenAssets, kWorkAssets, 464, 16, {3, 62}},
    {"financials WORK label",
     kScreenFinancials,
     kWorkFinancials,
     247,
     16,
     {3, 1}},
    {"financials WORK HIS Annual",
     kScreenFinancials,
     kWorkFinancials,
     248,
     16,
     {3, 24}},
    {"financials WORK HIS Monthly",
     kScreenFinancials,
     kWorkFinancials,
     296,
     16,
     {3, 38}},
    {"financials WORK HERS Annual",
     kScreenFinancials,
     kWorkFinancials,
     519,
     16,
     {3, 52}},
    {"financials WORK HERS Monthly",
     kScreenFinancials,
     kWorkFinancials,
     520,
     16,
     {3, 66}},
    {"deduction tax year", kScreenFinancials, kWorkDeduction, 336, 8, {2, 45}},
    {"deduction HERS", kScreenFinancials, kWorkDeduction, 448, 32, {5, 63}},
    {"deduction row 6 to 5",
     kScreenFinancials,
     kWorkDeduction,
     336,
     40,
     {5, 45}},
    {"deduction row 7 to 8",
     kScreenFinancials,
     kWorkDeduction,
     336,
     48,
     {8, 45}},
    {"tax tables col 1", kScreenFinancials, kWorkTaxTables, 200, 48, {7, 20}},
    {"tax tables col 2", kScreenFinancials, kWorkTaxTables, 208, 48, {7, 26}},
    {"tax tables col 3", kScreenFinancials, kWorkTaxTables, 296, 48, {7, 40}},
    {"tax tables col 4", kScreenFinancials, kWorkTaxTables, 368, 48, {7, 46}},
    {"tax tables col 5", kScreenFinancials, kWorkTaxTables, 520, 48, {7, 60}},
    {"tax tables col 6", kScreenFinancials, kWorkTaxTables, 528, 48, {7, 66}},
    {"tax tables heading 12",
     kScreenFinancials,
     kWorkTaxTables,
     200,
     88,
     {11, 20}},
    {"tax tables heading 18",
     kScreenFinancials,
     kWorkTaxTables,
     200,
     136,
     {17, 20}},
    {"file box path above", kScreenRetrieveBox, 0, 200, 56, {8, 10}},
    {"file box path row", kScreenRetrieveBox, 0, 300, 64, {8, 10}},
    {"file box codeword", kScreenRetrieveBox, 0, 80, 72, {10, 20}},
    {"file box codeword lowest", kScreenRetrieveBox, 0, 400, 88, {10, 20}},
    {"file box first file", kScreenSaveBox, 0, 72, 96, {13, 10}},
    {"file box second column", kScreenSaveBox, 0, 152, 96, {13, 20}},
    {"file box fifth column", kScreenSaveBox, 0, 464, 168, {22, 50}},
    {"file box sub-directory top", kScreenSaveBox, 0, 488, 56, {8, 62}},
    {"file box sub-directory second", kScreenSaveBox, 0, 488, 64, {9, 62}},
    {"file box sub-directory bottom", kScreenSaveBox, 0, 488, 176, {23, 62}},
    {"file box bottom row", kScreenSaveBox, 0, 72, 176, {23, 10}},
};

TEST(ScreenGeometryTest, ClickSelectsCell) {
  for (const ClickCase& c : kClicks) {
    const GridGeometry grid = GridFor(c.screen, c.work);
    const GridCell got = ClickedCell(grid, c.x, c.y);
    EXPECT_EQ(got.row, c.want.row) << c.name;
    EXPECT_EQ(got.column, c.want.column) << c.name;
  }
}

TEST(ScreenGeometryTest, EveryClickInsidePointerAreaIsACursorCell) {
  const struct {
    int screen;
    int work;
  } kScreens[] = {{kScreenChildren, 0},
                  {kScreenAssets, 0},
                  {kScreenFinancials, 0},
                  {kScreenChildren, kWorkChildren},
                  {kScreenAssets, kWorkAssets},
                  {kScreenFinancials, kWorkFinancials},
                  {kScreenFinancials, kWorkDeduction},
                  {kScreenFinancials, kWorkTaxTables},
                  {kScreenRetrieveBox, 0}};
  for (const auto& sc : kScreens) {
    const GridGeometry g = GridFor(sc.screen, sc.work);
    for (int y = g.pointer.top; y <= g.pointer.bottom; y += 4) {
      for (int x = g.pointer.left; x <= g.pointer.right; x += 4) {
        const GridCell cell = ClickedCell(g, x, y);
        SCOPED_TRACE(testing::Message() << "screen " << sc.screen << " work "
                                        << sc.work << " x " << x << " y " << y);
        EXPECT_GE(cell.row, g.first_row);
        EXPECT_LE(cell.row, g.last_row);
        // The sub-directory list has a cell on every row from 8 to 22: a
        // click reaches those the arrow keys pass over.
        const bool subdir = IsFileBox(sc.screen) && cell.column == 62;
        for (int p = 0; p < 8 && !subdir; p += 2) {
          EXPECT_FALSE(cell.row > g.skip[p] && cell.row < g.skip[p + 1]);
        }
        bool is_column = false;
        for (int c : g.columns) is_column = is_column || c == cell.column;
        EXPECT_TRUE(is_column);
      }
    }
  }
}

TEST(ScreenGeometryTest, GridsKeepTheScreenTheyRunFor) {
  EXPECT_EQ(GridFor(kScreenSaveBox, kWorkNone).screen, kScreenSaveBox);
  EXPECT_EQ(GridFor(kScreenRetrieveBox, kWorkNone).screen, kScreenRetrieveBox);
  // The deduction and tax tables screens run under the FINANCIALS screen.
  EXPECT_EQ(GridFor(kScreenChildren, kWorkDeduction).screen, kScreenFinancials);
  EXPECT_EQ(GridFor(kScreenAssets, kWorkAssets).work_code, kWorkAssets);
}

// Every cursor row of a grid stands for a table line and back; the rows the
// cursor passes over stand for none.
TEST(ScreenGeometryTest, CursorRowsAndTableLinesMapBothWays) {
  const struct {
    const char* name;
    const GridGeometry& grid;
    int lines;
  } kGrids[] = {
      {"children", kChildrenGrid, kChildrenTotalRow - 1},
      {"assets", kAssetsGrid, kNetWorthRow - 1},
      {"financials", kFinancialsGrid, kBalanceRow - 1},
      {"children WORK", kChildrenWorkGrid, kWorkLines},
      {"assets WORK", kAssetsWorkGrid, kWorkLines},
      {"financials WORK", kFinancialsWorkGrid, kWorkLines},
      {"deduction", kDeductionGrid, 19},
      {"tax tables", kTaxTablesGrid, 15},
  };
  for (const auto& g : kGrids) {
    SCOPED_TRACE(g.name);
    int lines = 0;
    for (int row = g.grid.first_row; row <= g.grid.last_row; ++row) {
      bool passed_over = false;
      for (int p = 0; p < 8; p += 2) {
        passed_over |= row > g.grid.skip[p] && row < g.grid.skip[p + 1];
      }
      const int line = g.grid.line_at(row);
      if (passed_over) {
        EXPECT_EQ(line, 0) << "row " << row;
        continue;
      }
      ++lines;
      EXPECT_EQ(line, lines) << "row " << row;
      EXPECT_EQ(g.grid.row_of_line(line), row) << "line " << line;
    }
    EXPECT_EQ(lines, g.lines);
  }
  // The lines screens print but the cursor never reaches.
  EXPECT_EQ(kDeductionGrid.line_at(6), 0);
  EXPECT_EQ(kTaxTablesGrid.line_at(12), 0);
  EXPECT_EQ(kTaxTablesGrid.line_at(24), 0);
}

TEST(ScreenGeometryTest, FileBoxSlots) {
  EXPECT_EQ(FileSlotAt(13, 10), kDirFirstFile);
  EXPECT_EQ(FileSlotAt(22, 10), kDirFirstFile + 9);
  EXPECT_EQ(FileSlotAt(13, 20), kDirFirstFile + 10);
  EXPECT_EQ(FileSlotAt(22, 50), kDirFirstFile + 49);
  for (const GridCell off :
       {GridCell{12, 10}, GridCell{23, 10}, GridCell{13, 9}, GridCell{13, 15},
        GridCell{13, 60}, GridCell{13, kBoxDirColumn}}) {
    EXPECT_EQ(FileSlotAt(off.row, off.column), 0)
        << off.row << ", " << off.column;
  }
  for (int slot = kDirFirstFile; slot < kDirFirstFile + 50; ++slot) {
    const GridCell cell = FileCellOf(slot);
    EXPECT_EQ(FileSlotAt(cell.row, cell.column), slot);
  }
  EXPECT_EQ(DirSlotAt(kBoxFirstDirRow), kDirFirstSubdir);
  EXPECT_EQ(DirSlotAt(kBoxLastDirRow), kDirFirstSubdir + 14);
}

}  // namespace
}  // namespace halvero
