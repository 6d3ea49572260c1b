// Where the cell screen is shown and keys and mouse reports come from.
// Abstract so the screens can be driven by a script in tests.
#ifndef HALVERO_CONSOLE_TERMINAL_H_
#define HALVERO_CONSOLE_TERMINAL_H_

#include <optional>
#include <string>

#include "console/cell_screen.h"

namespace halvero {

struct InputEvent {
  enum class Type { kKey, kMouse };
  Type type = Type::kKey;
  std::string key;  // kKey: one character, or zero + scan code
  // kMouse: one button changed; position in pixels of the 640 x 200 grid.
  bool right_button = false;
  bool pressed = false;
  int x = 0;
  int y = 0;

  static InputEvent Key(std::string k) {
    InputEvent e;
    e.key = std::move(k);
    return e;
  }
  static InputEvent Mouse(bool right, bool down, int px, int py) {
    InputEvent e;
    e.type = Type::kMouse;
    e.right_button = right;
    e.pressed = down;
    e.x = px;
    e.y = py;
    return e;
  }
};

// Thrown by Terminal::Poll when SIGINT, SIGTERM or SIGHUP arrived, or the
// terminal went away (as SIGHUP): the program keeps the case in a recovery
// file when it changed and ends with 128 + `signal`.
struct EndSignal {
  int signal = 0;
};

class Terminal {
 public:
  virtual ~Terminal() = default;
  // Shows the screen; only cells that changed since the last call need be
  // sent.
  virtual void Present(const CellScreen& screen) = 0;
  // Waits up to `timeout_ms` (0: do not wait) for one input event.
  virtual std::optional<InputEvent> Poll(int timeout_ms) = 0;
  virtual void Beep() = 0;
  // True when the terminal reports mouse buttons.
  virtual bool HasMouse() const = 0;
  // A pause the user sees (start-up); scripts skip it.
  virtual void Pause(int milliseconds) = 0;
};

}  // namespace halvero

#endif  // HALVERO_CONSOLE_TERMINAL_H_
