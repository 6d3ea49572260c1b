// Code page 437: the screen holds one byte per cell and only the flush to the
// terminal turns it into UTF-8, so screen code never sees UTF-8.
#ifndef HALVERO_CONSOLE_CP437_H_
#define HALVERO_CONSOLE_CP437_H_

#include <string>
#include <string_view>

namespace halvero {

// The glyph of each code as UTF-8.
extern const char* const kCp437ToUtf8[256];

// `count` copies of the character with code `code`, as screen text.
std::string Glyphs(int code, int count = 1);

// A screen text (one byte per character) as UTF-8.
std::string Cp437ToUtf8(std::string_view text);

// UTF-8 back to screen text; characters outside code page 437 become "?".
std::string Utf8ToCp437(std::string_view utf8);

}  // namespace halvero

#endif  // HALVERO_CONSOLE_CP437_H_
