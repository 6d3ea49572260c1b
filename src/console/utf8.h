// UTF-8 both ways for the terminal layer: one character encoded, and
// well-formed text (the glyph tables) decoded to its characters.
#ifndef HALVERO_CONSOLE_UTF8_H_
#define HALVERO_CONSOLE_UTF8_H_

#include <string>
#include <string_view>

namespace halvero {

std::string Utf8Of(char32_t c);
std::u32string CharactersOf(std::string_view utf8);

}  // namespace halvero

#endif  // HALVERO_CONSOLE_UTF8_H_
