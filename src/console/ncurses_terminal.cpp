#include "console/ncurses_terminal.h"

#include <stdexcept>

namespace halvero {

// Not built yet.
NcursesTerminal::NcursesTerminal() {
  throw std::runtime_error("the terminal backend is not built yet");
}
NcursesTerminal::~NcursesTerminal() = default;
void NcursesTerminal::Present(const CellScreen&) {}
std::optional<InputEvent> NcursesTerminal::Poll(int) { return std::nullopt; }
void NcursesTerminal::Beep() {}
bool NcursesTerminal::HasMouse() const { return false; }
void NcursesTerminal::Pause(int) {}
void NcursesTerminal::Restore() {}

}  // namespace halvero
