#include "console/screen_kit.h"

namespace halvero {

std::string Blanks(int n) {
  return std::string(n > 0 ? static_cast<std::size_t>(n) : 0, ' ');
}

std::string Fit(std::string_view text, int width) {
  const std::size_t w = width > 0 ? static_cast<std::size_t>(width) : 0;
  std::string out(text.substr(0, w));
  out.resize(w, ' ');
  return out;
}

std::string FitTail(std::string_view text, int width) {
  const std::size_t w = width > 0 ? static_cast<std::size_t>(width) : 0;
  if (text.size() <= w) return Fit(text, width);
  if (w <= 3) return std::string(text.substr(text.size() - w));
  return "..." + std::string(text.substr(text.size() - (w - 3)));
}

void BlankRow(Console& con, int row, int fg, int bg) {
  con.WriteAt(row, 1, fg, bg, Blanks(kScreenColumns));
}

void DrawKeyBar(Console& con, std::string_view screen_key,
                ColourPair key_colours, int blank_fg) {
  BlankRow(con, kKeyBarRow, blank_fg, kBlack);
  con.WriteAt(kKeyBarRow, 2, kBlack, kLightGrey, kHelpKey);
  con.WriteAt(kKeyBarRow, 19, kBlack, kLightGrey, kSaveExitKey);
  con.WriteAt(kKeyBarRow, 61, kBlack, kLightGrey, kExitKey);
  con.WriteAt(kKeyBarRow, kScreenKeyColumn, key_colours.fg, key_colours.bg,
              screen_key);
}

}  // namespace halvero
