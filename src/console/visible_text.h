// Outside text (a file name, a JSON key, a library's message) echoed in a
// message for people, made harmless for a terminal: every control code and
// every byte that is not UTF-8 is shown as an escape instead of being sent,
// so no message can clear the screen, set a window title or switch screens.
#ifndef HALVERO_CONSOLE_VISIBLE_TEXT_H_
#define HALVERO_CONSOLE_VISIBLE_TEXT_H_

#include <string>
#include <string_view>

namespace halvero {

// `text` with each ASCII control code and DEL as "\x1b" and each stray byte
// (not part of well-formed UTF-8) as "\xNN"; C1 controls and the marks that
// reorder text on the screen (U+202A-U+202E, U+2066-U+2069) as "\u009b".
// A backslash is doubled, so an escape seen is always one made here.
// Everything else, UTF-8 letters included, is kept as it is.
std::string VisibleText(std::string_view text);

}  // namespace halvero

#endif  // HALVERO_CONSOLE_VISIBLE_TEXT_H_
