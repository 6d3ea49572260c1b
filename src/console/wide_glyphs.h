// The 40-column opening screen on an 80-column terminal: what one cell shows
// over the two terminal columns it covers. Pure functions, no terminal.
#ifndef HALVERO_CONSOLE_WIDE_GLYPHS_H_
#define HALVERO_CONSOLE_WIDE_GLYPHS_H_

#include <string>

namespace halvero {

// The cell as UTF-8: ASCII in its fullwidth form, shades and blocks twice,
// box pieces stretched (their left arm drawn in the left half). A terminal
// without fullwidth glyphs (the Linux console's fonts have none) gets the
// ASCII character followed by a space instead.
std::string WideCellText(unsigned char code, bool fullwidth = true);

// Whether the terminal type can show fullwidth characters.
bool HasFullwidthGlyphs(const char* term);

}  // namespace halvero

#endif  // HALVERO_CONSOLE_WIDE_GLYPHS_H_
