#include "console/key_decoder.h"

#include <curses.h>

#include <algorithm>
#include <array>
#include <cstdint>
#include <utility>

#include "console/cp437.h"
#include "console/keys.h"

namespace halvero {
namespace {

using std::string_view_literals::operator""sv;

struct CodeKey {
  int code;
  int scan;
};

// curses key codes with a DOS scan code. The keypad corners (A1, A3, C1, C3)
// are the Home, PgUp, End and PgDn of a keypad with Num Lock off.
constexpr std::array<CodeKey, 22> kCursesScans{{
    {KEY_UP, kScanUp},         {KEY_DOWN, kScanDown},
    {KEY_LEFT, kScanLeft},     {KEY_RIGHT, kScanRight},
    {KEY_HOME, kScanHome},     {KEY_END, kScanEnd},
    {KEY_PPAGE, kScanPgUp},    {KEY_NPAGE, kScanPgDn},
    {KEY_IC, kScanIns},        {KEY_DC, kScanDel},
    {KEY_A1, kScanHome},       {KEY_A3, kScanPgUp},
    {KEY_C1, kScanEnd},        {KEY_C3, kScanPgDn},
    {KEY_FIND, kScanHome},     {KEY_SELECT, kScanEnd},
    {KEY_BTAB, kScanShiftTab}, {KEY_LL, kScanEnd},
    {KEY_BEG, kScanHome},      {KEY_NEXT, kScanPgDn},
    {KEY_PREVIOUS, kScanPgUp}, {KEY_SHOME, kScanHome},
}};

// Terminfo names of the modified cursor and editing keys, without the digit
// of the modifier.
constexpr std::array<std::pair<std::string_view, int>, 10> kNamedScans{{
    {"kUP", kScanUp},
    {"kDN", kScanDown},
    {"kLFT", kScanLeft},
    {"kRIT", kScanRight},
    {"kHOM", kScanHome},
    {"kEND", kScanEnd},
    {"kPRV", kScanPgUp},
    {"kNXT", kScanPgDn},
    {"kIC", kScanIns},
    {"kDC", kScanDel},
}};

constexpr int kScanShiftF1 = 84;  // Shift+F1 .. Shift+F10 are 84 .. 93

struct SequenceKey {
  std::string_view bytes;
  int scan;  // the extended key, or 0 for a key that types `text`
  std::string_view text = {};
};

// Key sequences as terminals send them when curses does not turn them into
// key codes itself (a TERM that does not quite fit the terminal, or keys the
// terminal description leaves out, such as the keypad in application mode).
// Modified forms ("\x1b[1;5A", "\x1b[15;2~") are reduced to these first.
constexpr std::array<SequenceKey, 62> kSequenceKeys{{
    // F1-F4: xterm (SS3 and CSI forms), vt220 style, Linux console.
    {"\x1bOP"sv, kScanF1},
    {"\x1bOQ"sv, kScanF2},
    {"\x1bOR"sv, kScanF3},
    {"\x1bOS"sv, kScanF4},
    {"\x1b[P"sv, kScanF1},
    {"\x1b[Q"sv, kScanF2},
    {"\x1b[R"sv, kScanF3},
    {"\x1b[S"sv, kScanF4},
    {"\x1b[11~"sv, kScanF1},
    {"\x1b[12~"sv, kScanF2},
    {"\x1b[13~"sv, kScanF3},
    {"\x1b[14~"sv, kScanF4},
    {"\x1b[[A"sv, kScanF1},
    {"\x1b[[B"sv, kScanF2},
    {"\x1b[[C"sv, kScanF3},
    {"\x1b[[D"sv, kScanF4},
    {"\x1b[[E"sv, kScanF5},
    // F5-F10.
    {"\x1b[15~"sv, kScanF5},
    {"\x1b[17~"sv, kScanF6},
    {"\x1b[18~"sv, kScanF7},
    {"\x1b[19~"sv, kScanF8},
    {"\x1b[20~"sv, kScanF9},
    {"\x1b[21~"sv, kScanF10},
    // Cursor keys, normal and application mode.
    {"\x1b[A"sv, kScanUp},
    {"\x1b[B"sv, kScanDown},
    {"\x1b[C"sv, kScanRight},
    {"\x1b[D"sv, kScanLeft},
    {"\x1bOA"sv, kScanUp},
    {"\x1bOB"sv, kScanDown},
    {"\x1bOC"sv, kScanRight},
    {"\x1bOD"sv, kScanLeft},
    // Editing and paging keys.
    {"\x1b[H"sv, kScanHome},
    {"\x1bOH"sv, kScanHome},
    {"\x1b[1~"sv, kScanHome},
    {"\x1b[7~"sv, kScanHome},
    {"\x1b[F"sv, kScanEnd},
    {"\x1bOF"sv, kScanEnd},
    {"\x1b[4~"sv, kScanEnd},
    {"\x1b[8~"sv, kScanEnd},
    {"\x1b[2~"sv, kScanIns},
    {"\x1b[3~"sv, kScanDel},
    {"\x1b[5~"sv, kScanPgUp},
    {"\x1b[6~"sv, kScanPgDn},
    {"\x1b[Z"sv, kScanShiftTab},
    // The numeric keypad in application mode types what its keys show.
    {"\x1bOM"sv, 0, "\r"sv},
    {"\x1bOp"sv, 0, "0"sv},
    {"\x1bOq"sv, 0, "1"sv},
    {"\x1bOr"sv, 0, "2"sv},
    {"\x1bOs"sv, 0, "3"sv},
    {"\x1bOt"sv, 0, "4"sv},
    {"\x1bOu"sv, 0, "5"sv},
    {"\x1bOv"sv, 0, "6"sv},
    {"\x1bOw"sv, 0, "7"sv},
    {"\x1bOx"sv, 0, "8"sv},
    {"\x1bOy"sv, 0, "9"sv},
    {"\x1bOn"sv, 0, "."sv},
    {"\x1bOk"sv, 0, "+"sv},
    {"\x1bOm"sv, 0, "-"sv},
    {"\x1bOj"sv, 0, "*"sv},
    {"\x1bOo"sv, 0, "/"sv},
    {"\x1bOX"sv, 0, "="sv},
    {"\x1bOl"sv, 0, ","sv},
}};

std::string KeyText(const SequenceKey& entry) {
  return entry.scan != 0 ? ExtendedKey(entry.scan) : std::string(entry.text);
}

bool IsCsiParameter(char c) {
  return (c >= '0' && c <= '9') || c == ';' || c == '<';
}
bool IsCsiFinal(char c) { return c >= 0x40 && c <= 0x7e; }

constexpr std::size_t kLongestSequence = 32;

// "\x1b[1;5A" -> "\x1b[A", "\x1b[15;2~" -> "\x1b[15~": the program reads a
// modified cursor or function key as the plain key.
std::string WithoutModifiers(std::string_view csi) {
  const std::size_t semicolon = csi.find(';');
  if (semicolon == std::string_view::npos) return std::string(csi);
  std::string params(csi.substr(2, semicolon - 2));
  const char final_byte = csi.back();
  if (params == "1" && final_byte != '~') params.clear();
  return "\x1b[" + params + final_byte;
}

std::optional<std::string> LookUp(std::string_view bytes) {
  for (const SequenceKey& entry : kSequenceKeys) {
    if (entry.bytes == bytes) return KeyText(entry);
  }
  return std::nullopt;
}

// "\x1b[<b;x;yM" (press) or "...m" (release).
SequenceMatch SgrMouse(std::string_view csi) {
  SequenceMatch m;
  m.kind = SequenceMatch::Kind::kIgnored;
  int values[3] = {0, 0, 0};
  int index = 0;
  for (std::size_t i = 3; i + 1 < csi.size(); ++i) {
    const char c = csi[i];
    if (c == ';') {
      if (++index > 2) return m;
    } else if (c >= '0' && c <= '9') {
      values[index] = values[index] * 10 + (c - '0');
      if (values[index] > 100000) return m;
    } else {
      return m;
    }
  }
  if (index != 2) return m;
  const int button = values[0];
  // The wheel moves the highlight as Up and Down do; motion reports carry
  // no button change.
  if ((button & (32 | 64)) == 64 && csi.back() == 'M' && (button & 3) < 2) {
    m.kind = SequenceMatch::Kind::kKey;
    m.key = ExtendedKey((button & 3) == 0 ? kScanUp : kScanDown);
    return m;
  }
  if ((button & (32 | 64)) != 0) return m;
  if ((button & 3) == 1 || (button & 3) == 3) return m;  // middle button
  m.kind = SequenceMatch::Kind::kMouse;
  m.right_button = (button & 3) == 2;
  m.pressed = csi.back() == 'M';
  m.column = values[1] - 1;
  m.row = values[2] - 1;
  return m;
}

SequenceMatch Of(SequenceMatch::Kind kind) {
  SequenceMatch m;
  m.kind = kind;
  return m;
}

SequenceMatch OfKey(std::string key) {
  SequenceMatch m;
  m.kind = SequenceMatch::Kind::kKey;
  m.key = std::move(key);
  return m;
}

}  // namespace

std::optional<std::string> KeyFromCursesCode(int code) {
  if (code == KEY_BACKSPACE) return std::string(1, kKeyBackspace);
  if (code == KEY_ENTER) return std::string(1, kKeyEnter);
  for (int n = 1; n <= 10; ++n) {
    if (code == KEY_F(n)) return ExtendedKey(kScanF1 + n - 1);
    if (code == KEY_F(n + 12)) return ExtendedKey(kScanShiftF1 + n - 1);
  }
  for (const CodeKey& entry : kCursesScans) {
    if (entry.code == code) return ExtendedKey(entry.scan);
  }
  return std::nullopt;
}

std::optional<std::string> KeyFromCursesName(std::string_view name) {
  while (!name.empty() && name.back() >= '0' && name.back() <= '9') {
    name.remove_suffix(1);
  }
  for (const auto& [base, scan] : kNamedScans) {
    if (name == base) return ExtendedKey(scan);
  }
  return std::nullopt;
}

std::optional<std::string> KeyFromChar(wchar_t ch) {
  const auto c = static_cast<char32_t>(ch);
  if (c == '\r' || c == '\n') return std::string(1, kKeyEnter);
  if (c == 8 || c == 127) return std::string(1, kKeyBackspace);
  if (c == 0 || c > 0x10FFFF) return std::nullopt;
  if (c < 127) return std::string(1, static_cast<char>(c));
  const std::string code = Utf8ToCp437(Utf8Of(c));
  if (code.size() != 1 || code == "?") return std::nullopt;
  return code;
}

SequenceMatch MatchEscapeSequence(std::string_view bytes) {
  using Kind = SequenceMatch::Kind;
  if (bytes.empty() || bytes[0] != '\x1b') return Of(Kind::kNone);
  if (bytes.size() == 1) return Of(Kind::kPrefix);
  if (bytes.size() > kLongestSequence) return Of(Kind::kNone);
  if (bytes[1] == 'O') {  // SS3: one more byte
    if (bytes.size() == 2) return Of(Kind::kPrefix);
    if (bytes.size() > 3) return Of(Kind::kNone);
    if (auto key = LookUp(bytes)) return OfKey(*key);
    return Of(Kind::kIgnored);
  }
  if (bytes[1] != '[') return Of(Kind::kNone);
  if (bytes.size() == 2) return Of(Kind::kPrefix);
  if (bytes[2] == '[') {  // Linux console F1-F5: "\x1b[[A"
    if (bytes.size() == 3) return Of(Kind::kPrefix);
    if (bytes.size() > 4) return Of(Kind::kNone);
    if (auto key = LookUp(bytes)) return OfKey(*key);
    return Of(Kind::kIgnored);
  }
  for (std::size_t i = 2; i < bytes.size(); ++i) {
    const char c = bytes[i];
    if (IsCsiParameter(c)) continue;
    if (!IsCsiFinal(c) || i + 1 != bytes.size()) return Of(Kind::kNone);
    if (bytes[2] == '<') {
      if (c != 'M' && c != 'm') return Of(Kind::kIgnored);
      return SgrMouse(bytes);
    }
    if (auto key = LookUp(WithoutModifiers(bytes))) return OfKey(*key);
    // A whole control sequence of a key the program does not use (or a
    // terminal report): swallowed, so its bytes never arrive as typed text.
    return Of(Kind::kIgnored);
  }
  return Of(Kind::kPrefix);
}

Pixel PixelFromCell(int column, int row) { return Pixel{column * 8, row * 8}; }

std::optional<InputEvent> MouseEventFromCell(bool right, bool pressed,
                                             int column, int row) {
  const bool outside = column < 0 || row < 0 || column >= 80 || row >= 25;
  if (outside && pressed) return std::nullopt;
  const Pixel p =
      PixelFromCell(std::clamp(column, 0, 79), std::clamp(row, 0, 24));
  return InputEvent::Mouse(right, pressed, p.x, p.y);
}

}  // namespace halvero
