#include "console/pdf_report.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <fstream>
#include <string>
#include <vector>

#include "console/printer_text.h"
#include "console/run_tool_test_support.h"
#include "files/files_test_support.h"
#include "reports/report_test_support.h"
#include "reports/report_text.h"

namespace halvero {
namespace {

TEST(PrinterPagesTest, FormFeedsAndTheSixtySeventhLineStartPages) {
  struct Case {
    const char* what;
    std::string bytes;
    std::vector<std::size_t> page_lines;
  };
  std::string long_page;
  for (int i = 0; i < 67; ++i) long_page += "x\r\n";
  const Case cases[] = {
      {"one line", "a\r\n", {1}},
      {"the line end after a form feed is the next page's first line",
       "a\r\n\f\r\nb\r\n",
       {1, 2}},
      {"no blank page after the last form feed", "a\r\n\f\r\n", {1}},
      {"67 lines make two pages", long_page, {66, 1}},
      {"66 lines and a form feed make one",
       long_page.substr(3) + "\f\r\n",
       {66}},
  };
  for (const Case& c : cases) {
    std::vector<std::size_t> sizes;
    for (const PrinterPage& p : PrinterPages(c.bytes))
      sizes.push_back(p.size());
    EXPECT_EQ(sizes, c.page_lines) << c.what;
  }
}

std::string RightTrimmed(std::string s) {
  while (!s.empty() && (s.back() == ' ' || s.back() == '\f')) s.pop_back();
  return s;
}

// The lines that carry text, blanks between words counted as one: pdftotext
// spaces the columns out in its own way.
std::vector<std::string> TextLines(std::string_view text, char line_end) {
  std::vector<std::string> lines;
  std::string line;
  for (char ch : text) {
    if (ch == line_end) {
      std::string words;
      for (char c : line) {
        if (c == '\f') continue;
        if (c != ' ' || (!words.empty() && words.back() != ' ')) words += c;
      }
      words = RightTrimmed(words);
      if (!words.empty()) lines.push_back(words);
      line.clear();
    } else if (ch != '\r') {
      line += ch;
    }
  }
  return lines;
}

// One "Name:   value" line of pdfinfo's output.
std::string InfoField(const std::string& info, const std::string& name) {
  const std::string lines = "\n" + info;
  const std::size_t at = lines.find("\n" + name + ":");
  if (at == std::string::npos) return "(no " + name + ")";
  const std::size_t value = lines.find_first_not_of(' ', at + name.size() + 2);
  return lines.substr(value, lines.find('\n', value) - value);
}

class PdfReportTest : public TempDirTest {};

TEST_F(PdfReportTest, PopplerReadsBackPagesTitleAndLines) {
  if (!OnPath("pdfinfo") || !OnPath("pdftotext")) {
    GTEST_SKIP() << "poppler-utils (pdfinfo, pdftotext) not installed";
  }
  const std::string bytes = DetailedReport(SampleCase());
  std::string pdf, err;
  ASSERT_TRUE(PdfFromPrinterText(
      bytes, {"HALVERO Financial Complete - SAMPLE", "HALVERO test", 0}, &pdf,
      &err))
      << err;
  std::ofstream("r.pdf", std::ios::binary) << pdf;

  const std::string info = RunTool({"pdfinfo", "r.pdf"}).output;
  EXPECT_EQ(InfoField(info, "Title"), "HALVERO Financial Complete - SAMPLE");
  EXPECT_EQ(InfoField(info, "Creator"), "HALVERO test");
  EXPECT_EQ(InfoField(info, "CreationDate"), "Thu Jan  1 00:00:00 1970 UTC");
  EXPECT_EQ(InfoField(info, "Page size"), "612 x 792 pts (letter)");
  // No page of this report is full: each form feed ends one.
  const std::size_t pages = PrinterPages(bytes).size();
  EXPECT_EQ(pages, static_cast<std::size_t>(
                       std::count(bytes.begin(), bytes.end(), kFormFeed)));
  EXPECT_EQ(InfoField(info, "Pages"), std::to_string(pages));

  const std::string text =
      RunTool({"pdftotext", "-layout", "r.pdf", "-"}).output;
  EXPECT_EQ(TextLines(text, '\n'), TextLines(bytes, '\n'));
}

}  // namespace
}  // namespace halvero
