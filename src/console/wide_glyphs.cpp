#include "console/wide_glyphs.h"

#include <string_view>

#include "console/cp437.h"

namespace halvero {
namespace {

// The left arm of the box pieces 179-218: none, single or double line.
// A stretched box piece keeps its vertical strokes near the middle of the
// wide cell, so its left half is the arm and its right half the piece.
constexpr std::string_view kBoxLeftArm =
    // 179 │  180 ┤  181 ╡  182 ╢  183 ╖  184 ╕  185 ╣  186 ║  187 ╗  188 ╝
    "nsdssddndd"
    // 189 ╜  190 ╛  191 ┐  192 └  193 ┴  194 ┬  195 ├  196 ─  197 ┼  198 ╞
    "sdsnssnssn"
    // 199 ╟  200 ╚  201 ╔  202 ╩  203 ╦  204 ╠  205 ═  206 ╬  207 ╧  208 ╨
    "nnnddnddds"
    // 209 ╤  210 ╥  211 ╙  212 ╘  213 ╒  214 ╓  215 ╫  216 ╪  217 ┘  218 ┌
    "dsnnnnsdsn";

// U+FF01 .. U+FF5E are '!' .. '~' in fullwidth form; the blank is U+3000.
constexpr char32_t kFullwidthExclamation = 0xFF01;
constexpr char32_t kIdeographicSpace = 0x3000;

std::string FullwidthOf(unsigned char code) {
  if (code == ' ') return Utf8Of(kIdeographicSpace);
  return Utf8Of(kFullwidthExclamation + (code - '!'));
}

}  // namespace

bool HasFullwidthGlyphs(const char* term) {
  if (term == nullptr) return true;
  const std::string_view name(term);
  return !(name == "linux" || name.starts_with("linux-") || name == "vt100" ||
           name == "vt220" || name == "dumb");
}

std::string WideCellText(unsigned char code, bool fullwidth) {
  if (code >= ' ' && code <= '~') {
    if (!fullwidth) return std::string{static_cast<char>(code), ' '};
    return FullwidthOf(code);
  }
  const std::string glyph = kCp437ToUtf8[code];
  if (code >= 179 && code <= 218) {
    const char arm = kBoxLeftArm[code - 179];
    const char* left = arm == 's' ? "─" : arm == 'd' ? "═" : " ";
    return left + glyph;
  }
  // Shades, blocks and the bar-graph square fill the wide cell.
  if ((code >= 176 && code <= 178) || (code >= 219 && code <= 223) ||
      code == 254) {
    return glyph + glyph;
  }
  return glyph + " ";
}

}  // namespace halvero
