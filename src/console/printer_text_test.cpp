#include "console/printer_text.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>

#include "console/cp437.h"

namespace halvero {
namespace {

struct PrinterCase {
  const char* what;
  std::function<void(PrinterText&)> print;
  std::string bytes;
};

TEST(PrinterTextTest, TabsWrapsAndFormFeeds) {
  const PrinterCase cases[] = {
      {"tab pads to the column",
       [](PrinterText& p) {
         p.Write("ab");
         p.Tab(6);
         p.WriteLine("c");
       },
       "ab   c\r\n"},
      {"tab to the column it stands on adds nothing",
       [](PrinterText& p) {
         p.Write("abcde");
         p.Tab(6);
         p.WriteLine("f");
       },
       "abcdef\r\n"},
      {"a line past the column goes on at it on the next line",
       [](PrinterText& p) {
         p.Write("abcdefg");
         p.Tab(6);
         p.WriteLine("h");
       },
       "abcdefg\r\n     h\r\n"},
      {"column 81 continues on the next line",
       [](PrinterText& p) { p.WriteLine(std::string(79, 'x') + "yz"); },
       std::string(79, 'x') + "y\r\nz\r\n"},
      {"exactly 80 columns makes no empty line",
       [](PrinterText& p) { p.WriteLine(std::string(80, 'x')); },
       std::string(80, 'x') + "\r\n"},
      {"a tab on a full line goes to the next",
       [](PrinterText& p) {
         p.Write(std::string(80, 'x'));
         p.Tab(3);
         p.WriteLine("y");
       },
       std::string(80, 'x') + "\r\n  y\r\n"},
      {"form feed is character 12 and a line end",
       [](PrinterText& p) {
         p.Write("a");
         p.FormFeed();
         p.WriteLine();
       },
       "a\f\r\n\r\n"},
  };
  for (const PrinterCase& c : cases) {
    PrinterText p;
    c.print(p);
    EXPECT_EQ(p.bytes(), c.bytes) << c.what;
  }
}

TEST(PrinterTextTest, TextForPeopleHasLineEndsFormFeedsAndGlyphsOnly) {
  struct Case {
    const char* what;
    std::string bytes;
    std::string text;
  };
  const Case cases[] = {
      {"line ends and form feeds", "a\r\n\f\r\nb\r\n", "a\n\f\nb\n"},
      {"a lone CR is its glyph", "b\rc\r\n\r", "b♪c\n♪"},
      {"a lone LF and a lone form feed", "a\nb\fc\f", "a◙b♀c♀"},
      {"CR before the line end", "a\r\r\n", "a♪\n"},
      {"erase screen", "\x1b[2J", "←[2J"},
      {"window title", "\x1b]0;x\x07", "←]0;x•"},
      {"alternate screen", "\x1b[?1049h\r\n", "←[?1049h\n"},
      {"C1 CSI byte, DEL, NUL", std::string("\x9b\x7f\0z", 4), "¢⌂ z"},
      {"code page 437's upper half", "\x81\xC9\xCD\xBB\xE1", "ü╔═╗ß"},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(PrinterTextForPeople(c.bytes), c.text) << c.what;
  }
}

TEST(PrinterTextTest, TextForPeopleCarriesNoControlCodeOfAnyByte) {
  // Every byte in every place: alone, before a line end, after a form feed.
  for (int code = 0; code < 256; ++code) {
    const char ch = static_cast<char>(code);
    for (const std::string& bytes :
         {std::string(1, ch), std::string(1, ch) + "\r\n",
          std::string("\f\r\n") + ch}) {
      const std::string text = PrinterTextForPeople(bytes);
      for (char out : text) {
        const auto u = static_cast<unsigned char>(out);
        const bool control = u < 0x20 || u == 0x7F;
        EXPECT_TRUE(!control || out == '\n' || out == '\f')
            << "byte " << code << " gives " << int{u};
      }
      if (bytes == "\f\r\n") continue;  // the printer's own form feed
      EXPECT_NE(text.find(kCp437ToUtf8[code]), std::string::npos)
          << "byte " << code;
    }
  }
}

}  // namespace
}  // namespace halvero
