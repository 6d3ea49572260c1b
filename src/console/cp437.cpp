#include "console/cp437.h"

#include <algorithm>
#include <cstring>

namespace halvero {

// One line per 16 codes: 0x00-0x0F, 0x10-0x1F, ... 0xF0-0xFF.
// clang-format off
const char* const kCp437ToUtf8[256] = {
    " ", "☺", "☻", "♥", "♦", "♣", "♠", "•", "◘", "○", "◙", "♂", "♀", "♪", "♫", "☼",
    "►", "◄", "↕", "‼", "¶", "§", "▬", "↨", "↑", "↓", "→", "←", "∟", "↔", "▲", "▼",
    " ", "!", "\"", "#", "$", "%", "&", "'", "(", ")", "*", "+", ",", "-", ".", "/",
    "0", "1", "2", "3", "4", "5", "6", "7", "8", "9", ":", ";", "<", "=", ">", "?",
    "@", "A", "B", "C", "D", "E", "F", "G", "H", "I", "J", "K", "L", "M", "N", "O",
    "P", "Q", "R", "S", "T", "U", "V", "W", "X", "Y", "Z", "[", "\\", "]", "^", "_",
    "`", "a", "b", "c", "d", "e", "f", "g", "h", "i", "j", "k", "l", "m", "n", "o",
    "p", "q", "r", "s", "t", "u", "v", "w", "x", "y", "z", "{", "|", "}", "~", "⌂",
    "Ç", "ü", "é", "â", "ä", "à", "å", "ç", "ê", "ë", "è", "ï", "î", "ì", "Ä", "Å",
    "É", "æ", "Æ", "ô", "ö", "ò", "û", "ù", "ÿ", "Ö", "Ü", "¢", "£", "¥", "₧", "ƒ",
    "á", "í", "ó", "ú", "ñ", "Ñ", "ª", "º", "¿", "⌐", "¬", "½", "¼", "¡", "«", "»",
    "░", "▒", "▓", "│", "┤", "╡", "╢", "╖", "╕", "╣", "║", "╗", "╝", "╜", "╛", "┐",
    "└", "┴", "┬", "├", "─", "┼", "╞", "╟", "╚", "╔", "╩", "╦", "╠", "═", "╬", "╧",
    "╨", "╤", "╥", "╙", "╘", "╒", "╓", "╫", "╪", "┘", "┌", "█", "▄", "▌", "▐", "▀",
    "α", "ß", "Γ", "π", "Σ", "σ", "µ", "τ", "Φ", "Θ", "Ω", "δ", "∞", "φ", "ε", "∩",
    "≡", "±", "≥", "≤", "⌠", "⌡", "÷", "≈", "°", "∙", "·", "√", "ⁿ", "²", "■", " ",
};
// clang-format on

std::string Glyphs(int code, int count) {
  return std::string(count > 0 ? static_cast<std::size_t>(count) : 0,
                     static_cast<char>(static_cast<unsigned char>(code)));
}

std::string Cp437ToUtf8(std::string_view text) {
  std::string out;
  out.reserve(text.size());
  for (char c : text) out += kCp437ToUtf8[static_cast<unsigned char>(c)];
  return out;
}

namespace {

constexpr char32_t kNoBreakSpace = 0xA0;

std::size_t SequenceLength(unsigned char lead) {
  return lead >= 0xF0 ? 4 : lead >= 0xE0 ? 3 : lead >= 0xC0 ? 2 : 1;
}

// The character of the sequence at the start of `s` (cut to the length its
// lead announces), or kBrokenUtf8.
char32_t Decode(std::string_view s) {
  const auto lead = static_cast<unsigned char>(s[0]);
  if (lead < 0x80) return lead;
  const std::size_t len = SequenceLength(lead);
  if (lead < 0xC0 || s.size() < len) return kBrokenUtf8;
  char32_t c = lead & (0x3F >> (len - 1));
  for (std::size_t k = 1; k < len; ++k) {
    const auto cont = static_cast<unsigned char>(s[k]);
    if ((cont & 0xC0) != 0x80) return kBrokenUtf8;
    c = (c << 6) | (cont & 0x3F);
  }
  constexpr char32_t kLeast[] = {0, 0, 0x80, 0x800, 0x10000};
  return c < kLeast[len] ? kBrokenUtf8 : c;
}

}  // namespace

int Cp437CodeOf(char32_t c) {
  if (c < 0x80 && (c == 0 || (c >= 0x20 && c < 0x7F)))
    return static_cast<int>(c);
  if (c == kNoBreakSpace) return 255;
  if (c == kBrokenUtf8) return -1;
  const std::string glyph = Utf8Of(c);
  for (int k = 1; k < 255; ++k) {
    if ((k < 0x20 || k >= 0x7F) && glyph == kCp437ToUtf8[k]) return k;
  }
  return -1;
}

std::string CharacterOf(int code) {
  if (code == 0) return std::string(1, '\0');
  if (code == 255) return Utf8Of(kNoBreakSpace);
  return kCp437ToUtf8[code & 0xFF];
}

std::string Utf8ToCp437(std::string_view utf8) {
  std::string out;
  std::size_t i = 0;
  while (i < utf8.size()) {
    const auto lead = static_cast<unsigned char>(utf8[i]);
    if (lead < 0x80) {
      out.push_back(static_cast<char>(lead));
      ++i;
      continue;
    }
    const std::size_t len = std::min(SequenceLength(lead), utf8.size() - i);
    const int code = Cp437CodeOf(Decode(utf8.substr(i, len)));
    out.push_back(code >= 128 && code < 255 ? static_cast<char>(code) : '?');
    i += len;
  }
  return out;
}

std::string Utf8Of(char32_t c) {
  std::string out;
  if (c < 0x80) {
    out += static_cast<char>(c);
  } else if (c < 0x800) {
    out += static_cast<char>(0xC0 | (c >> 6));
    out += static_cast<char>(0x80 | (c & 0x3F));
  } else if (c < 0x10000) {
    out += static_cast<char>(0xE0 | (c >> 12));
    out += static_cast<char>(0x80 | ((c >> 6) & 0x3F));
    out += static_cast<char>(0x80 | (c & 0x3F));
  } else {
    out += static_cast<char>(0xF0 | (c >> 18));
    out += static_cast<char>(0x80 | ((c >> 12) & 0x3F));
    out += static_cast<char>(0x80 | ((c >> 6) & 0x3F));
    out += static_cast<char>(0x80 | (c & 0x3F));
  }
  return out;
}

std::u32string CharactersOf(std::string_view utf8) {
  std::u32string out;
  std::size_t i = 0;
  while (i < utf8.size()) {
    const std::size_t len = std::min(
        SequenceLength(static_cast<unsigned char>(utf8[i])), utf8.size() - i);
    out += Decode(utf8.substr(i, len));
    i += len;
  }
  return out;
}

}  // namespace halvero
