#include "datascreens/assets_screen.h"

#include <cmath>
#include <string>
#include <string_view>

#include "console/colours.h"
#include "console/cp437.h"
#include "datascreens/data_screen.h"
#include "model/money.h"
#include "model/screen_geometry.h"

namespace halvero {
namespace {

constexpr int kGraphTop = 1;
constexpr int kGraphBottom = 6;
constexpr int kGraphFirstBar = 2;  // Combined Total; then Common, His, Hers
constexpr int kGraphLeft = 29;
constexpr int kGraphRight = 79;
constexpr int kMaxCells = 50;

constexpr std::string_view kHeading =
    "   NET ASSETS/DEBITS DATA           Common                His             "
    "Hers  ";
constexpr std::string_view kScaleMarks =
    "0%       20%       40%       60%       80%      100%";

void DrawGridColumns(Console& con) {
  for (int col = 39; col <= kGraphRight; col += 10) {
    con.WriteAt(kGraphBottom, col, kWhite, kBlack, Glyphs(kTeeUp));
  }
  for (int col = 39; col <= kGraphRight; col += 10) {
    for (int r = kGraphTop + 1; r < kGraphBottom; ++r) {
      con.WriteAt(r, col, kWhite, kBlack, Glyphs(kLineVertical));
    }
  }
}

void DrawFrameAndLegend(Console& con) {
  con.WriteAt(2, 10, kWhite, kBlack, "   Combined Total ");
  con.WriteAt(3, 10, kWhite, kBlack, "           Common ");
  con.WriteAt(4, 10, kWhite, kBlack, "              His ");
  con.WriteAt(5, 10, kWhite, kBlack, "             Hers ");
  con.WriteAt(4, 1, kLightCyan, kBlack, "ASSETS .vs. DEBITS ");
  con.WriteAt(5, 4, kLightCyan, kBlack, "Assets  (  ) ");
  con.WriteAt(6, 4, kLightCyan, kBlack, "Debits  (  ) ");
  con.WriteAt(7, 4, kLightCyan, kBlack,
              "Assets " + Glyphs(kAboutEqual) + " Debits (  )");
  con.WriteAt(7, kGraphLeft, kWhite, kBlack, kScaleMarks);
  con.WriteAt(5, 13, kGreenBar, kBlack, Glyphs(kBarCell, 2));
  con.WriteAt(6, 13, kRedBar, kBlack, Glyphs(kBarCell, 2));
  con.WriteAt(7, 21, kBlueBar, kBlack, Glyphs(kBarCell, 2));
  const std::string line = Glyphs(kLineHorizontal, kMaxCells);
  con.WriteAt(kGraphTop, kGraphLeft, kWhite, kBlack, line);
  con.WriteAt(kGraphBottom, kGraphLeft, kWhite, kBlack, line);
  for (int col = 39; col <= kGraphRight; col += 10) {
    con.WriteAt(kGraphTop, col, kWhite, kBlack, Glyphs(kTeeDown));
  }
  DrawGridColumns(con);
  for (int r = kGraphTop + 1; r < kGraphBottom; ++r) {
    con.WriteAt(r, kGraphLeft, kWhite, kBlack, Glyphs(kTeeLeft));
  }
  con.WriteAt(kGraphBottom, kGraphRight, kWhite, kBlack,
              Glyphs(kCornerBottomRight));
  con.WriteAt(kGraphBottom, kGraphLeft, kWhite, kBlack,
              Glyphs(kCornerBottomLeft));
  con.WriteAt(kGraphTop, kGraphLeft, kWhite, kBlack, Glyphs(kCornerTopLeft));
  con.WriteAt(kGraphTop, kGraphRight, kWhite, kBlack, Glyphs(kCornerTopRight));
}

void DrawBars(Console& con, const AssetsBars& bars) {
  const std::string dots = Glyphs(kDottedCell, kMaxCells);
  for (int r = kGraphTop + 1; r < kGraphBottom; ++r) {
    con.WriteAt(r, kGraphLeft + 1, kWhite, kBlack, dots);
  }
  for (int r = kGraphTop + 1; r < kGraphBottom; ++r) {
    con.WriteAt(r, kGraphLeft, kWhite, kBlack, Glyphs(kTeeLeft));
  }
  DrawGridColumns(con);
  con.WriteAt(kGraphBottom, kGraphRight, kWhite, kBlack,
              Glyphs(kCornerBottomRight));
  for (int i = 0; i < 4; ++i) {
    DrawBarCells(con, kGraphFirstBar + i, kGraphLeft, 1,
                 bars.pair[i].long_length, bars.pair[i].long_colour);
  }
  for (int i = 0; i < 4; ++i) {
    DrawBarCells(con, kGraphFirstBar + i, kGraphLeft, 1,
                 bars.pair[i].short_length, bars.pair[i].short_colour);
  }
  con.SetColours(kNormalColours);
}

// Everything above and below the rows: the graph, its legend, the heading.
void DrawGraphAndHeading(Console& con, const CaseFile& c) {
  for (int r = 1; r <= 9; ++r) BlankRow(con, r, kWhite, kBlack);
  const AssetsBars bars = AssetsBarLengths(c);
  DrawFrameAndLegend(con);
  DrawBars(con, bars);
  for (int r = 20; r <= 21; ++r) BlankRow(con, r, kBlue, kBlue);
  for (int r = 22; r <= 24; ++r) BlankRow(con, r, kWhite, kBlack);
  BlankRow(con, 9, kWhite, kRed);
  con.WriteAt(10, 1, kWhite, kRed, kHeading);
}

void RedrawBars(Console& con, const CaseFile& c) {
  DrawBars(con, AssetsBarLengths(c));
}

constexpr DataScreen kAssetsScreen{
    .layout = kAssetsDataLayout,
    .recompute = RecomputeAssets,
    .key_bar_blank = kWhite,
    .draw_before_rows = DrawGraphAndHeading,
    .draw_after_rows = nullptr,
    .draw_bars = RedrawBars,
    .after_store = nullptr,
    .resets_menu_choice = true,
};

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

void AssetsScreen(Shared& s) { RunDataScreen(s, kAssetsScreen); }

}  // namespace halvero
