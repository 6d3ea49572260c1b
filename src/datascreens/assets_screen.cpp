#include "datascreens/assets_screen.h"

#include <cmath>
#include <string>
#include <string_view>

#include "console/cp437.h"
#include "model/money.h"

namespace halvero {
namespace {

constexpr int kFirstScreenRow = 11;  // screen row of assets row 1
constexpr int kNetWorthScreenRow = 22;
constexpr int kLabelColumn = 3;
constexpr int kOwnerColumn[4] = {0, 27, 46, 63};  // Common, His, Hers
constexpr int kDigits = 8;                        // characters before the point

constexpr int kGraphTop = 1;
constexpr int kGraphBottom = 6;
constexpr int kGraphFirstBar = 2;  // Combined Total; then Common, His, Hers
constexpr int kGraphLeft = 29;
constexpr int kGraphRight = 79;
constexpr int kMaxCells = 50;

constexpr std::string_view kHeading =
    "   NET ASSETS/DEBITS DATA           Common                His             "
    "Hers  ";
constexpr std::string_view kNetWorthField =
    "\\                          \\";  // 28
constexpr std::string_view kScaleMarks =
    "0%       20%       40%       60%       80%      100%";

const std::string kBlankRow(80, ' ');

void StoreEntry(Shared& s) {
  const int row = s.screen_state(kCursorRow) - (kFirstScreenRow - 1);
  if (row < 1 || row >= kNetWorthRow) return;  // not an asset or debit row
  const int column = s.screen_state(kDataColumn);
  int owner = 0;
  for (int o = kCommon; o <= kHersOwner; ++o) {
    if (column == s.screen_state(kCursorColumns + o - 1)) {
      owner = o;
      break;
    }
  }
  if (owner == 0) return;
  const ParsedAmount typed = ParseAmount(&s.entry_text);
  s.case_file.assets_table(row, owner, kDataLine) =
      typed.integer_length > kDigits ? 0 : typed.amount;
}

void DrawAmounts(Console& con, int screen_row, const CaseFile& c, int row) {
  for (int o = kCommon; o <= kHersOwner; ++o) {
    con.Locate(screen_row, kOwnerColumn[o]);
    con.WriteText(FormatUsing(kFmt16, c.assets_table(row, o, kDataLine)));
  }
}

void DrawNetWorthRow(Console& con, const CaseFile& c) {
  con.WriteAt(
      kNetWorthScreenRow, kLabelColumn, 15, 4,
      FormatUsing(kNetWorthField, c.assets_labels(kNetWorthRow, kDataLine)));
  DrawAmounts(con, kNetWorthScreenRow, c, kNetWorthRow);
}

void DrawGridColumns(Console& con) {
  for (int col = 39; col <= kGraphRight; col += 10) {
    con.WriteAt(kGraphBottom, col, 15, 0, Glyphs(kTeeUp));
  }
  for (int col = 39; col <= kGraphRight; col += 10) {
    for (int r = kGraphTop + 1; r < kGraphBottom; ++r) {
      con.WriteAt(r, col, 15, 0, Glyphs(kLineVertical));
    }
  }
}

void DrawFrameAndLegend(Console& con) {
  con.WriteAt(2, 10, 15, 0, "   Combined Total ");
  con.WriteAt(3, 10, 15, 0, "           Common ");
  con.WriteAt(4, 10, 15, 0, "              His ");
  con.WriteAt(5, 10, 15, 0, "             Hers ");
  con.WriteAt(4, 1, 11, 0, "ASSETS .vs. DEBITS ");
  con.WriteAt(5, 4, 11, 0, "Assets  (  ) ");
  con.WriteAt(6, 4, 11, 0, "Debits  (  ) ");
  con.WriteAt(7, 4, 11, 0, "Assets " + Glyphs(kAboutEqual) + " Debits (  )");
  con.WriteAt(7, kGraphLeft, 15, 0, kScaleMarks);
  con.WriteAt(5, 13, kGreen, 0, Glyphs(kBarCell, 2));
  con.WriteAt(6, 13, kRed, 0, Glyphs(kBarCell, 2));
  con.WriteAt(7, 21, kBlue, 0, Glyphs(kBarCell, 2));
  const std::string line = Glyphs(kLineHorizontal, kMaxCells);
  con.WriteAt(kGraphTop, kGraphLeft, 15, 0, line);
  con.WriteAt(kGraphBottom, kGraphLeft, 15, 0, line);
  for (int col = 39; col <= kGraphRight; col += 10) {
    con.WriteAt(kGraphTop, col, 15, 0, Glyphs(kTeeDown));
  }
  DrawGridColumns(con);
  for (int r = kGraphTop + 1; r < kGraphBottom; ++r) {
    con.WriteAt(r, kGraphLeft, 15, 0, Glyphs(kTeeLeft));
  }
  con.WriteAt(kGraphBottom, kGraphRight, 15, 0, Glyphs(kCornerBottomRight));
  con.WriteAt(kGraphBottom, kGraphLeft, 15, 0, Glyphs(kCornerBottomLeft));
  con.WriteAt(kGraphTop, kGraphLeft, 15, 0, Glyphs(kCornerTopLeft));
  con.WriteAt(kGraphTop, kGraphRight, 15, 0, Glyphs(kCornerTopRight));
}

void DrawBars(Console& con, const AssetsBars& bars) {
  const std::string dots = Glyphs(kDottedCell, kMaxCells);
  for (int r = kGraphTop + 1; r < kGraphBottom; ++r) {
    con.WriteAt(r, kGraphLeft + 1, 15, 0, dots);
  }
  for (int r = kGraphTop + 1; r < kGraphBottom; ++r) {
    con.WriteAt(r, kGraphLeft, 15, 0, Glyphs(kTeeLeft));
  }
  DrawGridColumns(con);
  con.WriteAt(kGraphBottom, kGraphRight, 15, 0, Glyphs(kCornerBottomRight));
  for (int i = 0; i < 4; ++i) {
    DrawBarCells(con, kGraphFirstBar + i, kGraphLeft, 1,
                 bars.pair[i].long_length, bars.pair[i].long_colour);
  }
  for (int i = 0; i < 4; ++i) {
    DrawBarCells(con, kGraphFirstBar + i, kGraphLeft, 1,
                 bars.pair[i].short_length, bars.pair[i].short_colour);
  }
  con.SetColours(7, 1);
}

void FullRedraw(Shared& s) {
  Console& con = s.console;
  const CaseFile& c = s.case_file;
  con.SetColours(7, 1);
  con.ClearScreen();
  DrawDataKeyBar(con, 15);
  for (int r = 1; r <= 9; ++r) con.WriteAt(r, 1, 15, 0, kBlankRow);
  const AssetsBars bars = AssetsBarLengths(c);
  DrawFrameAndLegend(con);
  DrawBars(con, bars);
  for (int r = 20; r <= 21; ++r) con.WriteAt(r, 1, 1, 1, kBlankRow);
  for (int r = 22; r <= 24; ++r) con.WriteAt(r, 1, 15, 0, kBlankRow);
  con.WriteAt(9, 1, 15, 4, kBlankRow);
  con.WriteAt(10, 1, 15, 4, kHeading);
  for (int r = 1; r < kNetWorthRow; ++r) {
    const int screen_row = kFirstScreenRow + r - 1;
    con.WriteAt(screen_row, kLabelColumn, 7, 1, c.assets_labels(r, kDataLine));
    DrawAmounts(con, screen_row, c, r);
  }
  con.WriteAt(kNetWorthScreenRow, 1, 15, 4, kBlankRow);
  DrawNetWorthRow(con, c);
  con.SetColours(7, 1);
  s.entry_text.clear();
  s.menu_choice = 1;
}

void CommitAndRefresh(Shared& s) {
  Console& con = s.console;
  con.SetColours(15, 0);
  DrawBars(con, AssetsBarLengths(s.case_file));
  DrawNetWorthRow(con, s.case_file);
  con.SetColours(7, 1);
}

}  // namespace

AssetsBars AssetsBarLengths(const CaseFile& c) {
  // The sums are single precision, as are the scale and the cell counts.
  float assets[4] = {};
  float debits[4] = {};
  for (int o = kCommon; o <= kHersOwner; ++o) {
    for (int r = 1; r < kFirstDebitRow; ++r) {
      assets[o] = ToSingle(assets[o] + c.assets_table(r, o, kDataLine));
    }
    // Debits count by their magnitude whatever sign they were stored with.
    for (int r = kFirstDebitRow; r < kNetWorthRow; ++r) {
      debits[o] =
          ToSingle(std::fabs(debits[o] - c.assets_table(r, o, kDataLine)));
    }
  }
  assets[0] = assets[kCommon] + assets[kHisOwner] + assets[kHersOwner];
  debits[0] = debits[kCommon] + debits[kHisOwner] + debits[kHersOwner];

  // The larger Combined figure is 100 %. Combined assets below 0 with no
  // debits leave no usable figure; the scale is then 1 cell per dollar.
  float scale = 1;
  if (assets[0] >= debits[0] && assets[0] != 0) {
    scale = assets[0] / kMaxCells;
  } else if (debits[0] > assets[0] && debits[0] != 0) {
    scale = debits[0] / kMaxCells;
  }
  AssetsBars bars;
  bars.scale = UsableScale(scale);
  for (int i = 0; i < 4; ++i) {
    bars.pair[i] = PairBars(assets[i], debits[i], bars.scale, kMaxCells);
  }
  return bars;
}

void AssetsScreen(Shared& s) {
  PointerHidden hidden(s.console);
  const double status = s.screen_status;
  s.screen_status = s.screen_state(kDataColumn);
  if (s.case_file.Retrieving()) {
    RecomputeAssets(s.case_file);
    return;
  }
  if (status == kStatusDraw) {
    RecomputeAssets(s.case_file);
    FullRedraw(s);
    return;
  }
  StoreEntry(s);
  RecomputeAssets(s.case_file);
  CommitAndRefresh(s);
}

}  // namespace halvero
