#include "cli/output_format.h"

#include <gtest/gtest.h>

namespace halvero {
namespace {

constexpr NamedFormat kPages[] = {
    {".txt", "text"}, {".pdf", "text"}, {".json", "json"}, {".csv", "csv"}};
constexpr OutputFormats kPageFormats{.command = "settle",
                                     .noun = "a settlement",
                                     .names = kPages,
                                     .fallback = "text"};
constexpr NamedFormat kTables[] = {{".csv", "csv"}, {".json", "json"}};
constexpr OutputFormats kTableFormats{.command = "export",
                                      .noun = "an export",
                                      .names = kTables,
                                      .fallback = "",
                                      .any_name_with_format = true};

TEST(OutputFormatTest, FormatThenNameThenDefault) {
  struct Case {
    const OutputFormats& formats;
    const char* asked;
    const char* output;
    const char* format;  // "" refused
    const char* why;
  };
  const Case cases[] = {
      {kPageFormats, "", "", "text", ""},
      {kPageFormats, "", "page.PDF", "text", ""},
      {kPageFormats, "", "s.csv", "csv", ""},
      {kPageFormats, "json", "", "json", ""},
      {kPageFormats, "json", "s.json", "json", ""},
      {kPageFormats, "json", "s.pdf", "",
       "s.pdf: the name does not fit --format json"},
      {kPageFormats, "", "s.doc", "",
       "s.doc: a settlement is written as FILE.txt, FILE.pdf, FILE.json or "
       "FILE.csv"},
      {kPageFormats, "csv", "s", "",
       "s: a settlement is written as FILE.txt, FILE.pdf, FILE.json or "
       "FILE.csv"},
      {kTableFormats, "", "", "",
       "export: give --format csv|json or -o FILE.csv|.json"},
      {kTableFormats, "", "out/a.txt", "",
       "out/a.txt: cannot tell the format from the name: give --format "
       "csv|json"},
      {kTableFormats, "csv", "out/a.txt", "csv", ""},
      {kTableFormats, "", "A.JSON", "json", ""},
      {kTableFormats, "csv", "a.json", "",
       "a.json: the name does not fit --format csv"},
  };
  for (const Case& c : cases) {
    std::string why;
    EXPECT_EQ(ChooseOutputFormat(c.formats, c.asked, c.output, &why), c.format)
        << c.asked << " " << c.output;
    EXPECT_EQ(why, c.why) << c.asked << " " << c.output;
  }
  EXPECT_EQ(PrinterTextFormat("r.PDF"), "pdf");
  EXPECT_EQ(PrinterTextFormat("r.txt"), "text");
  EXPECT_EQ(PrinterTextFormat(""), "text");
}

}  // namespace
}  // namespace halvero
