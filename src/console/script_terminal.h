// A terminal for tests: a script of keys and mouse actions goes in, the last
// shown screen can be read back. When the script runs out while the program
// waits for input, ScriptEnded is thrown, so no test can hang.
#ifndef HALVERO_CONSOLE_SCRIPT_TERMINAL_H_
#define HALVERO_CONSOLE_SCRIPT_TERMINAL_H_

#include <deque>
#include <stdexcept>
#include <string>
#include <string_view>

#include "console/terminal.h"

namespace halvero {

struct ScriptEnded : std::runtime_error {
  ScriptEnded() : std::runtime_error("key script ended") {}
};

class ScriptTerminal : public Terminal {
 public:
  // One key in the two-character or one-character form.
  ScriptTerminal& Key(std::string key);
  ScriptTerminal& Key(int scan_or_code);  // < 32: control char; else scan
  // Each character of `text` as a typed key.
  ScriptTerminal& Type(std::string_view text);
  // Press and release of a button on the cell at row, column (80 columns).
  ScriptTerminal& Click(int row, int column, bool right = false);
  ScriptTerminal& ClickPixel(int x, int y, bool right = false);
  ScriptTerminal& Event(InputEvent event);
  // SIGTERM, SIGHUP or SIGINT arriving at this point of the script: the
  // wait that reaches it ends the program as the real terminal's does.
  ScriptTerminal& Signal(int signal);

  bool empty() const { return script_.empty(); }
  int beeps() const { return beeps_; }
  int presents() const { return presents_; }
  const CellScreen& shown() const { return shown_; }
  // What was on the screen when the last beep sounded.
  const CellScreen& shown_at_last_beep() const { return shown_at_beep_; }
  void set_has_mouse(bool has) { has_mouse_ = has; }
  // Serve ending signals noted by the installed handlers as the real
  // terminal does: Poll throws EndSignal.
  void set_serves_signals(bool serves) { serves_signals_ = serves; }

  void Present(const CellScreen& screen) override;
  std::optional<InputEvent> Poll(int timeout_ms) override;
  void Beep() override {
    ++beeps_;
    shown_at_beep_ = shown_;
  }
  bool HasMouse() const override { return has_mouse_; }
  void Pause(int) override {}

 private:
  struct Step {
    InputEvent event;
    int signal = 0;  // not 0: a signal instead of an event
  };
  std::deque<Step> script_;
  CellScreen shown_;
  CellScreen shown_at_beep_;
  int beeps_ = 0;
  int presents_ = 0;
  bool has_mouse_ = true;
  bool serves_signals_ = false;
};

}  // namespace halvero

#endif  // HALVERO_CONSOLE_SCRIPT_TERMINAL_H_
