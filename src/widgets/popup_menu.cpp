#include "widgets/popup_menu.h"

#include <algorithm>
#include <cctype>
#include <string>
#include <vector>

#include "console/colours.h"
#include "console/cp437.h"
#include "console/keys.h"
#include "console/screen_kit.h"
#include "widgets/waits.h"

namespace halvero {
namespace {

// One selectable item's hot key: the letter typed to choose it (either case),
// a second character that also chooses it (the shifted digit of the help
// menu's numbered pages), and the column where the letter stands.
struct HotLetter {
  int item;  // also the row below the box's top row
  char letter;
  char also;
  int column;
};

constexpr int kShadowFg = kBlue;
constexpr int kShadowBg = kBlack;

constexpr int kFooterRow = 22;
constexpr int kFooterColumn = 7;
constexpr int kFooterFg = kLightCyan;
constexpr int kFooterBg = kBlack;

// The box as the caller described it in MenuBoxGeometry and MenuBoxColours.
struct Box {
  int top, left, bottom, right;
  int box_fg, box_bg, item_fg, item_bg, high_fg, high_bg;
  int count, first;
  double centre;
};

Box ReadBox(const Shared& s, int kind) {
  const MenuBoxGeometry& g = s.menu_box_geometry;
  const MenuBoxColours& c = s.menu_box_colours;
  Box b{g(1), g(2), g(3), g(4), c(1), c(2), c(3),
        c(4), c(5), c(6), c(7), c(8), 0};
  b.count = std::clamp(b.count, 0, 23);
  b.first = std::clamp(b.first, 1, std::max(1, b.count));
  // The message box and the main menu fill the screen width; the print and
  // help menus sit over another screen, centred in their own box.
  b.centre = (kind == kPopupMessage || kind == kPopupMainMenu)
                 ? 40.0
                 : (b.left + b.right) / 2.0;
  return b;
}

int CentredColumn(double centre, const std::string& text) {
  return RoundHalfEven(centre - static_cast<double>(text.size()) / 2 + 0.5);
}

void DrawFrame(Console& con, const Box& b) {
  const int w = b.right - b.left - 4;
  const std::string top_line =
      " " + Glyphs(201) + Glyphs(205, w) + Glyphs(187) + " ";
  const std::string middle_line =
      " " + Glyphs(186) + std::string(w, ' ') + Glyphs(186) + " ";
  const std::string bottom_line =
      " " + Glyphs(200) + Glyphs(205, w) + Glyphs(188) + " ";
  con.WriteAt(b.top, b.left, b.box_fg, b.box_bg, top_line);
  for (int r = b.top + 1; r <= b.bottom; ++r) {
    con.WriteAt(r, b.left, b.box_fg, b.box_bg, middle_line);
    con.WriteAt(r, b.right, kShadowFg, kShadowBg, "  ");
  }
  con.WriteAt(b.bottom, b.left, b.box_fg, b.box_bg, bottom_line);
  con.WriteAt(b.bottom + 1, b.left + 2, kShadowFg, kShadowBg,
              std::string(w + 4, ' '));
}

void DrawLines(Shared& s, const Box& b, const MenuSpec& menu) {
  Console& con = s.console;
  if (!menu.title.empty()) {
    const std::string title(menu.title);
    con.WriteAt(b.top, CentredColumn(b.centre, title), menu.title_colours.fg,
                menu.title_colours.bg, title);
  }
  for (int i = 1; i <= b.count; ++i) {
    const std::string& text = s.menu_text(i);
    con.WriteAt(b.top + i, CentredColumn(b.centre, text), b.item_fg, b.item_bg,
                text);
  }
}

void WriteItem(Shared& s, const Box& b, int item, int fg, int bg) {
  const std::string& text = s.menu_text(item);
  s.console.WriteAt(b.top + item, CentredColumn(b.centre, text), fg, bg, text);
}

// Each item's hot key is the first letter of its text, where the text
// stands; a digit is also chosen by the key above it (shifted, as on a US
// keyboard), as the help menu's numbered pages are.
std::vector<HotLetter> HotLetters(const Shared& s, const Box& b) {
  static constexpr char kShiftedDigits[] = ")!@#$%^&*(";
  std::vector<HotLetter> letters;
  for (int item = b.first; item <= b.count; ++item) {
    const std::string& text = s.menu_text(item);
    const char letter = MenuHotLetter(text);
    if (letter == '\0') continue;
    const std::size_t at = text.find_first_not_of(' ');
    const bool digit = letter >= '0' && letter <= '9';
    letters.push_back({item, letter,
                       digit ? kShiftedDigits[letter - '0'] : '\0',
                       CentredColumn(b.centre, text) + static_cast<int>(at)});
  }
  return letters;
}

void DrawHotLetters(Console& con, const Box& b, const MenuSpec& menu,
                    const std::vector<HotLetter>& letters, int selected) {
  for (const HotLetter& h : letters) {
    const ColourPair& c =
        h.item == selected ? menu.highlighted_letter : menu.letter;
    con.WriteAt(b.top + h.item, h.column, c.fg, c.bg, std::string(1, h.letter));
  }
}

void DrawFooter(Console& con, const MenuSpec& menu) {
  int row = kFooterRow;
  for (const std::string_view line : menu.footer) {
    con.WriteAt(row++, kFooterColumn, kFooterFg, kFooterBg, std::string(line));
  }
  con.SetColours(kNormalColours);
}

// Row 24 of the main menu: the outcome of the last action, centred in the
// footer's colours between two blanks; a line of 79 or 80 characters shown
// whole without them, a longer one cut from the left to keep the row.
constexpr int kStatusRow = 24;

void DrawStatusLine(Shared& s) {
  if (s.status_line.empty()) return;
  const int size = static_cast<int>(s.status_line.size());
  const std::string shown =
      size > kScreenColumns - 2 && size <= kScreenColumns
          ? s.status_line
          : " " + FitTail(s.status_line, std::min(size, kScreenColumns - 2)) +
                " ";
  const int column = (kScreenColumns - static_cast<int>(shown.size())) / 2 + 1;
  s.console.WriteAt(kStatusRow, column, kFooterFg, kFooterBg, shown);
  s.console.SetColours(kNormalColours);
}

void MoveMenuHighlight(Shared& s, const Box& b, int& selected, int to) {
  s.console.MouseHide();
  WriteItem(s, b, selected, b.item_fg, b.item_bg);
  selected = to;
  WriteItem(s, b, selected, b.high_fg, b.high_bg);
  s.console.MouseShow();
}

// The item whose hot key `key` is, or 0.
int HotLetterItem(const std::vector<HotLetter>& letters,
                  const std::string& key) {
  const char typed =
      static_cast<char>(std::toupper(static_cast<unsigned char>(key[0])));
  for (const HotLetter& h : letters) {
    if (typed == h.letter || (h.also != 0 && key[0] == h.also)) return h.item;
  }
  return 0;
}

int Select(Shared& s, const Box& b, int kind, const MenuSpec& menu) {
  Console& con = s.console;
  if (b.count < b.first) return 0;
  int selected = b.first;
  const std::vector<HotLetter> letters = HotLetters(s, b);
  DrawHotLetters(con, b, menu, letters, selected);
  // The status line stays until the next key or click, then row 24 is as
  // it was under it.
  std::vector<Cell> under_status;
  if (kind == kPopupMainMenu) {
    DrawFooter(con, menu);
    if (!s.status_line.empty()) {
      for (int c = 1; c <= kScreenColumns; ++c) {
        under_status.push_back(con.screen().at(kStatusRow, c));
      }
      DrawStatusLine(s);
    }
  }
  WriteItem(s, b, selected, b.high_fg, b.high_bg);
  con.MouseShow();
  con.MouseLimits(menu.pointer_x, (b.top + b.first - 1) * 8, menu.pointer_x,
                  (b.top + b.count - 1) * 8);
  con.MouseShow();

  for (;;) {
    const UserInput in = WaitForKeyOrClick(con, kBothButtons);
    const std::string& key = in.key;
    if (!under_status.empty()) {
      s.status_line.clear();
      for (int c = 1; c <= kScreenColumns; ++c) {
        const Cell& cell = under_status[static_cast<std::size_t>(c - 1)];
        con.WriteAt(kStatusRow, c, cell.fg, cell.bg,
                    std::string(1, static_cast<char>(cell.ch)));
      }
      under_status.clear();
      con.SetColours(kNormalColours);
    }

    // The item is the one where the button went down.
    if (key.empty()) {
      if ((in.down & kLeftButton) != 0) {
        const int item = std::clamp(in.y / 8 + 1 - b.top, b.first, b.count);
        if (kind == kPopupMainMenu) MoveMenuHighlight(s, b, selected, item);
        return item;
      }
      if (kind != kPopupMainMenu) {
        con.SetColours(kNormalColours);
        return 0;
      }
      continue;  // the right button means nothing in the main menu
    }

    if (IsPrintable(key)) {
      if (const int item = HotLetterItem(letters, key); item != 0) {
        if (std::find(menu.moving_items.begin(), menu.moving_items.end(),
                      item) != menu.moving_items.end()) {
          MoveMenuHighlight(s, b, selected, item);
        }
        return item;
      }
    } else if (IsExtended(key) && KeyNumber(key) == kScanDown) {
      MoveMenuHighlight(s, b, selected,
                        selected >= b.count ? b.first : selected + 1);
    } else if (IsExtended(key) && KeyNumber(key) == kScanUp) {
      MoveMenuHighlight(s, b, selected,
                        selected <= b.first ? b.count : selected - 1);
    } else if ((key.size() == 1 && KeyNumber(key) == kKeyEsc) ||
               (IsExtended(key) && KeyNumber(key) == kScanPgDn)) {
      if (kind != kPopupMainMenu) {
        con.MouseShow();
        return 0;
      }
    } else if (key.size() == 1 && KeyNumber(key) == kKeyEnter) {
      return selected;
    }
    DrawHotLetters(con, b, menu, letters, selected);
  }
}

}  // namespace

char MenuHotLetter(std::string_view text) {
  const std::size_t at = text.find_first_not_of(' ');
  if (at == std::string_view::npos) return '\0';
  return static_cast<char>(std::toupper(static_cast<unsigned char>(text[at])));
}

void SetMenu(Shared& s, const MenuSpec& menu) {
  s.menu_text.Fill("");
  const int count = static_cast<int>(menu.lines.size());
  for (int i = 0; i < count; ++i) {
    s.menu_text(i + 1) = menu.lines[static_cast<std::size_t>(i)];
  }
  const int geometry[4] = {menu.top, menu.left, menu.top + count + 1,
                           menu.right};
  for (int i = 0; i < 4; ++i) s.menu_box_geometry(i + 1) = geometry[i];
  const int colours[8] = {menu.frame.fg, menu.frame.bg,     menu.item.fg,
                          menu.item.bg,  menu.highlight.fg, menu.highlight.bg,
                          count,         menu.first_item};
  for (int i = 0; i < 8; ++i) s.menu_box_colours(i + 1) = colours[i];
}

void PopupMenu(Shared& s, int kind, const MenuSpec& menu) {
  SetMenu(s, menu);
  Console& con = s.console;
  con.MouseHide();
  con.DisarmHotKey(HotKey::kF1);
  s.menu_choice = 0;

  const Box b = ReadBox(s, kind);
  if (kind == kPopupMessage || kind == kPopupMainMenu) con.ClearScreen();
  DrawFrame(con, b);
  DrawLines(s, b, menu);
  if (kind == kPopupMessage) return;

  s.menu_choice = Select(s, b, kind, menu);
}

}  // namespace halvero
