#include "console/console.h"

#include <algorithm>
#include <cfenv>
#include <charconv>
#include <cmath>
#include <cstdio>
#include <string>

namespace halvero {
namespace {

// While a button is held the release wait polls the terminal; this keeps it
// from spinning.
constexpr int kHeldButtonWaitMs = 50;
// Idle screen loops block this long per ReadKey before looking again.
constexpr int kIdleWaitMs = 1000;

int HotKeyScan(HotKey key) {
  switch (key) {
    case HotKey::kF1:
      return kScanF1;
    case HotKey::kF3:
      return kScanF3;
    case HotKey::kF9:
      return kScanF9;
  }
  return 0;
}

// The shortest digits that read back as `value`, never with an exponent.
std::string ShortestNumber(double value) {
  if (!std::isfinite(value)) return "0";
  char buf[400];  // room for every digit of the largest double
  const auto [end, ec] =
      std::to_chars(buf, buf + sizeof buf, value, std::chars_format::fixed);
  if (ec != std::errc()) return "0";
  return std::string(buf, end);
}

}  // namespace

int RoundHalfEven(double value) {
  const int saved = std::fegetround();
  std::fesetround(FE_TONEAREST);
  const double r = std::nearbyint(value);
  std::fesetround(saved);
  return static_cast<int>(r);
}

Console::Console(Terminal& terminal) : terminal_(terminal) {}

void Console::SetTextWidth(int columns) {
  screen_ = CellScreen();
  screen_.set_width(columns);
  row_ = 1;
  column_ = 1;
}

void Console::SetColours(int foreground, int background) {
  fg_ = std::clamp(foreground, 0, 31);
  bg_ = std::clamp(background, 0, 15);
}

void Console::Locate(int row, int column) {
  row_ = std::clamp(row, 1, CellScreen::kRows);
  column_ = std::clamp(column, 1, screen_.width());
}

void Console::ClearScreen() {
  for (int r = 1; r <= CellScreen::kRows; ++r) {
    for (int c = 1; c <= screen_.width(); ++c) {
      screen_.at(r, c) = Cell{' ', static_cast<std::uint8_t>(fg_),
                              static_cast<std::uint8_t>(bg_)};
    }
  }
  row_ = 1;
  column_ = 1;
}

void Console::PutChar(unsigned char ch) {
  if (row_ > CellScreen::kRows) return;  // past the end of row 25: dropped
  screen_.at(row_, column_) =
      Cell{ch, static_cast<std::uint8_t>(fg_), static_cast<std::uint8_t>(bg_)};
  if (++column_ > screen_.width()) {
    column_ = 1;
    ++row_;
  }
}

void Console::WriteText(std::string_view text) {
  // Rows 24 and 25 hold the status line and the key bar: a text too long
  // for them is cut at the last column instead of wrapping into the bar.
  if (row_ >= CellScreen::kRows - 1) {
    const auto room = static_cast<std::size_t>(screen_.width() - column_ + 1);
    if (text.size() > room) text = text.substr(0, room);
  }
  for (char c : text) PutChar(static_cast<unsigned char>(c));
}

void Console::NewLine() {
  column_ = 1;
  if (row_ >= CellScreen::kRows) {  // row 25 never scrolls
    row_ = CellScreen::kRows;
    return;
  }
  if (row_ == CellScreen::kRows - 1) {  // scroll rows 1-24
    for (int r = 1; r < CellScreen::kRows - 1; ++r) {
      for (int c = 1; c <= screen_.width(); ++c) {
        screen_.at(r, c) = screen_.at(r + 1, c);
      }
    }
    for (int c = 1; c <= screen_.width(); ++c) {
      screen_.at(row_, c) = Cell{' ', static_cast<std::uint8_t>(fg_),
                                 static_cast<std::uint8_t>(bg_)};
    }
    return;
  }
  ++row_;
}

void Console::WriteLine(std::string_view text) {
  const bool was_past_end = row_ > CellScreen::kRows;
  WriteText(text);
  // A text that filled row 25 already left the position past the end.
  if (row_ > CellScreen::kRows || was_past_end) {
    row_ = CellScreen::kRows;
    column_ = 1;
    return;
  }
  NewLine();
}

void Console::WriteNumber(double value) {
  std::string text = value < 0 ? "" : " ";
  text += ShortestNumber(value);
  text += ' ';
  WriteText(text);
}

void Console::WriteNumberLine(double value) {
  WriteNumber(value);
  WriteLine("");
}

void Console::WriteAt(int row, int column, int foreground, int background,
                      std::string_view text) {
  SetColours(foreground, background);
  Locate(row, column);
  WriteText(text);
}

void Console::Flush() { terminal_.Present(screen_); }

void Console::PumpOne(int timeout_ms) {
  if (timeout_ms != 0) terminal_.Present(screen_);
  std::optional<InputEvent> event = terminal_.Poll(timeout_ms);
  if (!event) return;
  if (event->type == InputEvent::Type::kKey) {
    keys_.push_back(std::move(event->key));
  } else {
    mouse_events_.push_back(*event);
  }
}

bool Console::RunIfHotKey(const std::string& key) {
  if (!IsExtended(key)) return false;
  for (HotKey hk : {HotKey::kF1, HotKey::kF3, HotKey::kF9}) {
    if (KeyNumber(key) == HotKeyScan(hk) && Slot(hk).armed &&
        Slot(hk).handler) {
      Slot(hk).handler();
      return true;
    }
  }
  return false;
}

std::string Console::ReadKey() {
  if (!mouse_asked_) mouse_events_.clear();
  mouse_asked_ = false;
  if (keys_.empty() && mouse_events_.empty()) PumpOne(kIdleWaitMs);
  if (keys_.empty()) return "";
  std::string key = std::move(keys_.front());
  keys_.pop_front();
  if (RunIfHotKey(key)) return "";
  return key;
}

std::string Console::WaitKey() {
  for (;;) {
    if (keys_.empty()) PumpOne(kIdleWaitMs);
    // Mouse reports do not end a wait for a key.
    mouse_events_.clear();
    std::string key = ReadKey();
    if (!key.empty()) return key;
  }
}

std::deque<std::string>::iterator Console::ArmedHotKeyQueued() {
  return std::find_if(keys_.begin(), keys_.end(), [this](const auto& key) {
    if (!IsExtended(key)) return false;
    for (HotKey hk : {HotKey::kF1, HotKey::kF3, HotKey::kF9}) {
      if (KeyNumber(key) == HotKeyScan(hk) && Slot(hk).armed) return true;
    }
    return false;
  });
}

void Console::ServiceHotKeys() {
  PumpOne(0);
  const auto it = ArmedHotKeyQueued();
  if (it == keys_.end()) return;
  const std::string key = *it;
  keys_.erase(it);
  RunIfHotKey(key);
}

bool Console::HotKeyOrEndWaiting() {
  // All that was typed, so that a hot key behind other keys counts too.
  constexpr int kMostEvents = 64;
  for (int i = 0; i < kMostEvents; ++i) {
    const std::size_t queued = keys_.size() + mouse_events_.size();
    try {
      PumpOne(0);
    } catch (const EndSignal&) {
      return true;  // noted again when ServiceHotKeys polls
    }
    if (keys_.size() + mouse_events_.size() == queued) break;
  }
  return ArmedHotKeyQueued() != keys_.end();
}

void Console::SetHotKey(HotKey key, std::function<void()> handler) {
  Slot(key).handler = std::move(handler);
}
void Console::ArmHotKey(HotKey key) { Slot(key).armed = true; }
void Console::DisarmHotKey(HotKey key) { Slot(key).armed = false; }
bool Console::IsArmed(HotKey key) const { return Slot(key).armed; }

void Console::Beep() { terminal_.Beep(); }
void Console::Pause(int milliseconds) {
  terminal_.Present(screen_);
  terminal_.Pause(milliseconds);
}

void Console::EndProgram() {
  SetColours(kLightGrey, kBlack);
  ClearScreen();
  throw ProgramEnd{};
}

// ---- mouse ----

void Console::ClampPointer(int& x, int& y) const {
  x = std::clamp(x, limit_left_, std::max(limit_left_, limit_right_));
  y = std::clamp(y, limit_top_, std::max(limit_top_, limit_bottom_));
}

void Console::MouseCall(int& m1, int& m2, int& m3, int& m4) {
  switch (m1) {
    case 0:  // reset
      mouse_present_ = terminal_.HasMouse();
      mouse_counter_ = -1;
      limit_left_ = 0;
      limit_right_ = 639;
      limit_top_ = 0;
      limit_bottom_ = 199;
      mouse_x_ = 320;
      mouse_y_ = 100;
      left_down_ = right_down_ = false;
      mouse_events_.clear();
      if (mouse_present_) {
        m1 = -1;
        m2 = 2;
      }
      break;
    case 1:  // show
      if (mouse_present_) mouse_counter_ = std::min(mouse_counter_ + 1, 0);
      break;
    case 2:  // hide
      if (mouse_present_) --mouse_counter_;
      break;
    case 3: {  // status
      mouse_asked_ = true;
      if (mouse_events_.empty()) {
        PumpOne(left_down_ || right_down_ ? kHeldButtonWaitMs : 0);
      }
      if (!mouse_events_.empty()) {
        const InputEvent e = mouse_events_.front();
        mouse_events_.pop_front();
        (e.right_button ? right_down_ : left_down_) = e.pressed;
        mouse_x_ = e.x;
        mouse_y_ = e.y;
        ClampPointer(mouse_x_, mouse_y_);
      }
      if (!mouse_present_) {
        m2 = 0;
        break;
      }
      m2 = (left_down_ ? 1 : 0) | (right_down_ ? 2 : 0);
      m3 = mouse_x_;
      m4 = mouse_y_;
      break;
    }
    case 7:
      limit_left_ = std::min(m3, m4);
      limit_right_ = std::max(m3, m4);
      ClampPointer(mouse_x_, mouse_y_);
      break;
    case 8:
      limit_top_ = std::min(m3, m4);
      limit_bottom_ = std::max(m3, m4);
      ClampPointer(mouse_x_, mouse_y_);
      break;
    case 15:
      mouse_ratio_h_ = m3;
      mouse_ratio_v_ = m4;
      break;
    default:
      break;
  }
}

void Console::MouseReset(int& result) {
  result = 0;
  int m1 = 0, m2 = 0, m3 = 0, m4 = 0;
  MouseCall(m1, m2, m3, m4);
  if (m1 == -1) result = -1;
}

void Console::MouseShow() {
  int m1 = 1, m2 = 0, m3 = 0, m4 = 0;
  MouseCall(m1, m2, m3, m4);
}

void Console::MouseHide() {
  int m1 = 2, m2 = 0, m3 = 0, m4 = 0;
  MouseCall(m1, m2, m3, m4);
}

void Console::MouseStatus(int& left, int& right, int& x, int& y) {
  int m1 = 3, m2 = 0, m3 = x, m4 = y;
  MouseCall(m1, m2, m3, m4);
  left = (m2 & 1) ? -1 : 0;
  right = (m2 & 2) ? -1 : 0;
  x = m3;
  y = m4;
}

void Console::MouseLimits(int left, int top, int right, int bottom) {
  int m1 = 7, m2 = 0, m3 = left, m4 = right;
  MouseCall(m1, m2, m3, m4);
  m1 = 8;
  m2 = 0;
  m3 = top;
  m4 = bottom;
  MouseCall(m1, m2, m3, m4);
}

void Console::MouseSensitivity(int& horizontal, int& vertical) {
  if (horizontal > 100) horizontal = 100;
  if (vertical > 100) vertical = 100;
  int m1 = 15, m2 = 0, m3 = horizontal * 5 / 2, m4 = vertical * 8;
  MouseCall(m1, m2, m3, m4);
}

}  // namespace halvero
