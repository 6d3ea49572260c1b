#include "console/visible_text.h"

#include <gtest/gtest.h>

namespace halvero {
namespace {

TEST(VisibleTextTest, ControlCodesAndStrayBytesBecomeEscapes) {
  const struct {
    std::string in, out;
  } cases[] = {
      {"SMITH.ATT: no such file", "SMITH.ATT: no such file"},
      {"Caf\u00e9 \u2592 \U0001F600", "Caf\u00e9 \u2592 \U0001F600"},
      // Clear screen, window title, alternate screen, bell.
      {"key \x1b[2J", "key \\x1b[2J"},
      {"\x1b]0;owned\x07", "\\x1b]0;owned\\x07"},
      {"\x1b[?1049h", "\\x1b[?1049h"},
      {std::string("a\0b", 3), "a\\x00b"},
      {"line\nnext\r\t\x7f", "line\\x0anext\\x0d\\x09\\x7f"},
      // C1 controls: the raw byte and its UTF-8 form.
      {"\x9b"
       "2J",
       "\\x9b2J"},
      {"\xc2\x9b"
       "2J",
       "\\u009b2J"},
      {"\xc2\x85", "\\u0085"},
      // Marks that reorder what the terminal shows.
      {"a\u202eb\u2066c", "a\\u202eb\\u2066c"},
      // Overlong, surrogate, cut short, beyond U+10FFFF.
      {"\xc0\xaf", "\\xc0\\xaf"},
      {"\xed\xa0\x80", "\\xed\\xa0\\x80"},
      {"\xe2\x96", "\\xe2\\x96"},
      {"\xf4\x90\x80\x80", "\\xf4\\x90\\x80\\x80"},
      // A backslash of the text cannot pass for an escape.
      {"a\\x1b", "a\\\\x1b"},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(VisibleText(c.in), c.out) << c.in;
  }
}

TEST(VisibleTextTest, StrayBytesLeaveAsPrintableAscii) {
  std::string all;
  for (int b = 0; b < 256; ++b) all += static_cast<char>(b);
  for (const char ch : VisibleText(all)) {
    const unsigned char u = static_cast<unsigned char>(ch);
    EXPECT_TRUE(u >= 0x20 && u < 0x7f) << static_cast<int>(u);
  }
}

}  // namespace
}  // namespace halvero
