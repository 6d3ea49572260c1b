#include "console/script_terminal.h"

#include "console/keys.h"
#include "console/terminal_signals.h"

namespace halvero {

ScriptTerminal& ScriptTerminal::Key(std::string key) {
  script_.push_back({InputEvent::Key(std::move(key))});
  return *this;
}

ScriptTerminal& ScriptTerminal::Key(int scan_or_code) {
  if (scan_or_code < 32)
    return Key(std::string(1, static_cast<char>(scan_or_code)));
  return Key(ExtendedKey(scan_or_code));
}

ScriptTerminal& ScriptTerminal::Type(std::string_view text) {
  for (char c : text) Key(std::string(1, c));
  return *this;
}

ScriptTerminal& ScriptTerminal::Click(int row, int column, bool right) {
  return ClickPixel((column - 1) * 8, (row - 1) * 8, right);
}

ScriptTerminal& ScriptTerminal::ClickPixel(int x, int y, bool right) {
  script_.push_back({InputEvent::Mouse(right, true, x, y)});
  script_.push_back({InputEvent::Mouse(right, false, x, y)});
  return *this;
}

ScriptTerminal& ScriptTerminal::Event(InputEvent event) {
  script_.push_back({std::move(event)});
  return *this;
}

ScriptTerminal& ScriptTerminal::Signal(int signal) {
  script_.push_back({InputEvent(), signal});
  return *this;
}

void ScriptTerminal::Present(const CellScreen& screen) {
  shown_ = screen;
  ++presents_;
}

std::optional<InputEvent> ScriptTerminal::Poll(int timeout_ms) {
  if (serves_signals_) {
    if (const int sig = PendingEndSignal(); sig != 0) throw EndSignal{sig};
  }
  if (script_.empty()) {
    if (timeout_ms == 0) return std::nullopt;
    throw ScriptEnded();
  }
  Step step = std::move(script_.front());
  script_.pop_front();
  if (step.signal != 0) throw EndSignal{step.signal};
  return step.event;
}

}  // namespace halvero
