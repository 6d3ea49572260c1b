#include "console/printer_text.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>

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

TEST(PrinterTextTest, UnixLineEndsKeepFormFeedsAndLoneCarriageReturns) {
  EXPECT_EQ(UnixLineEnds("a\r\n\f\r\nb\rc\r\n"), "a\n\f\nb\rc\n");
  EXPECT_EQ(UnixLineEnds("\r"), "\r");
}

}  // namespace
}  // namespace halvero
