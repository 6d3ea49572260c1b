#include "console/pdf_report.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <ctime>
#include <fstream>
#include <string>
#include <vector>

#include "console/cp437.h"
#include "console/files_test_support.h"
#include "console/golden_test_support.h"
#include "console/printer_text.h"
#include "console/run_tool_test_support.h"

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

// pdftotext's pages (it ends each with a form feed), each as TextLines.
std::vector<std::vector<std::string>> TextPages(const std::string& text) {
  std::vector<std::vector<std::string>> pages;
  std::size_t start = 0;
  for (std::size_t ff; (ff = text.find('\f', start)) != std::string::npos;
       start = ff + 1) {
    pages.push_back(TextLines(text.substr(start, ff - start) + "\n", '\n'));
  }
  return pages;
}

// 12/13/2026 wherever the test runs: noon UTC is that day from UTC-11 to
// UTC+11.
constexpr std::time_t kPrinted = 1797163200;

class PdfReportTest : public TempDirTest {
 protected:
  void SetUp() override {
    TempDirTest::SetUp();
    if (!OnPath("pdfinfo") || !OnPath("pdftotext") || !OnPath("pdffonts")) {
      GTEST_SKIP() << "poppler-utils (pdfinfo, pdftotext, pdffonts) not "
                      "installed";
    }
  }

  // The PDF of `bytes` written to r.pdf.
  void WritePdf(const std::string& bytes, const PdfInfo& info) {
    std::string pdf, err;
    ASSERT_TRUE(PdfFromPrinterText(bytes, info, &pdf, &err)) << err;
    std::ofstream("r.pdf", std::ios::binary) << pdf;
  }
  std::string Text() const {
    // Quiet: poppler's warnings would land among the lines.
    return RunTool({"pdftotext", "-q", "-layout", "r.pdf", "-"}).output;
  }
  std::string Fonts() const { return RunTool({"pdffonts", "r.pdf"}).output; }
};

PdfInfo Info(const std::string& font_path = kReportFontPath) {
  PdfInfo info;
  info.title = "HALVERO Financial Complete - SAMPLE";
  info.creator = "HALVERO test";
  info.created = kPrinted;
  info.case_name = "SAMPLE";
  info.font_path = font_path;
  return info;
}

TEST_F(PdfReportTest, PopplerReadsBackPagesTitleLinesAndFooters) {
  const std::string bytes = GoldenPrinterBytes("sample-detailed.txt");
  PdfInfo info = Info();
  info.created = 0;
  WritePdf(bytes, info);

  const std::string info_text = RunTool({"pdfinfo", "r.pdf"}).output;
  EXPECT_EQ(InfoField(info_text, "Title"),
            "HALVERO Financial Complete - SAMPLE");
  EXPECT_EQ(InfoField(info_text, "Creator"), "HALVERO test");
  EXPECT_EQ(InfoField(info_text, "CreationDate"),
            "Thu Jan  1 00:00:00 1970 UTC");
  EXPECT_EQ(InfoField(info_text, "Page size"), "612 x 792 pts (letter)");
  // No page of this report is full: each form feed ends one.
  const std::size_t pages = PrinterPages(bytes).size();
  EXPECT_EQ(pages, static_cast<std::size_t>(
                       std::count(bytes.begin(), bytes.end(), kFormFeed)));
  EXPECT_EQ(InfoField(info_text, "Pages"), std::to_string(pages));

  // Every page ends in its footer, below the printer's lines.
  std::vector<std::string> lines;
  const auto text_pages = TextPages(Text());
  ASSERT_EQ(text_pages.size(), pages);
  for (std::size_t n = 0; n < pages; ++n) {
    std::vector<std::string> page = text_pages[n];
    ASSERT_FALSE(page.empty());
    // The epoch is 12/31/1969 west of Greenwich.
    EXPECT_THAT(page.back(),
                ::testing::MatchesRegex(
                    "SAMPLE printed (01/01/1970|12/31/1969) page " +
                    std::to_string(n + 1) + " of " + std::to_string(pages)))
        << "page " << n + 1;
    page.pop_back();
    lines.insert(lines.end(), page.begin(), page.end());
  }
  EXPECT_EQ(lines, TextLines(bytes, '\n'));
}

// The detailed report of SAMPLE with its first financials WORK lines
// relabelled; labels are code-page-437 bytes, each at the start of its line
// in a field of 25 columns.
std::string DetailedWithLabels(const std::vector<std::string>& labels) {
  constexpr std::size_t kField = 25;
  const auto field = [](std::string label) {
    label.resize(kField, ' ');
    return label;
  };
  const std::string sample_labels[] = {"Salary, engineering firm", "Consulting",
                                       "Salary, school teacher"};
  std::string bytes = GoldenPrinterBytes("sample-detailed.txt");
  EXPECT_LE(labels.size(), std::size(sample_labels));
  for (std::size_t i = 0; i < labels.size(); ++i) {
    const std::string line_start = "\r\n" + field(sample_labels[i]);
    const std::size_t at = bytes.find(line_start);
    EXPECT_NE(at, std::string::npos) << sample_labels[i];
    EXPECT_EQ(bytes.find(line_start, at + 1), std::string::npos);
    if (at != std::string::npos)
      bytes.replace(at + 2, kField, field(labels[i]));
  }
  return bytes;
}

TEST_F(PdfReportTest, LabelsBeyondAsciiShowInTheEmbeddedFont) {
  // Code page 437 has no "ø": "Søn" is written with the "ö" it has.
  const std::string bytes = DetailedWithLabels({
      "M\x81ller & S\x94n",
      "Caf\x82 Ni\xA4o, \x90vora",
      "\xC9\xCD\xCD\xBB \xB0\xB1\xB2\xDB \xE0\xE1\xE3",
  });
  WritePdf(bytes, Info());

  const std::string text = Text();
  for (const char* shown :
       {"Müller & Sön", "Café Niño, Évora", "╔══╗ ░▒▓█ αßπ"}) {
    EXPECT_NE(text.find(shown), std::string::npos) << shown;
  }
  EXPECT_EQ(text.find('?'), std::string::npos);
  // The whole text, line for line, as the terminal would show it.
  std::vector<std::string> expected;
  for (const std::string& line : TextLines(bytes, '\n')) {
    expected.push_back(Cp437ToUtf8(line));
  }
  std::vector<std::string> lines;
  for (auto page : TextPages(text)) {
    lines.insert(lines.end(), page.begin(), page.end() - 1);
  }
  EXPECT_EQ(lines, expected);

  const std::string fonts = Fonts();
  EXPECT_THAT(fonts, ::testing::ContainsRegex(
                         "DejaVuSansMono[^ ]* +CID TrueType +Identity-H +yes"))
      << fonts;
  EXPECT_EQ(fonts.find("Courier"), std::string::npos) << fonts;
}

TEST_F(PdfReportTest, ControlCodesInLabelsShowAsTheScreensGlyphs) {
  const std::string plain = DetailedWithLabels({"a", "b", "c"});
  const std::string bytes = DetailedWithLabels({
      "\x1b[2J\x1b[?1049h",
      "\x1b]0;x\x07",
      "a\rb\nc\fd\x7f",
  });
  WritePdf(bytes, Info());

  const std::string text = Text();
  for (const char* shown : {"←[2J←[?1049h", "←]0;x•", "a♪b◙c♀d⌂"}) {
    EXPECT_NE(text.find(shown), std::string::npos) << shown;
  }
  // A label's LF or form feed neither starts a line nor a page.
  EXPECT_EQ(TextPages(text).size(), PrinterPages(plain).size());
  EXPECT_EQ(PrinterPages(bytes).size(), PrinterPages(plain).size());
}

TEST_F(PdfReportTest, WithoutTheFontCourierShowsAsciiAndQuestionMarks) {
  const std::string bytes = DetailedWithLabels({"M\x81ller & S\x94n"});
  WritePdf(bytes, Info((dir_ / "no-such-font.ttf").string()));

  const std::string text = Text();
  EXPECT_NE(text.find("M?ller & S?n"), std::string::npos) << text;
  const auto pages = TextPages(text);
  ASSERT_FALSE(pages.empty());
  EXPECT_EQ(pages.back().back(), "SAMPLE printed 12/13/2026 page " +
                                     std::to_string(pages.size()) + " of " +
                                     std::to_string(pages.size()));
  const std::string fonts = Fonts();
  EXPECT_THAT(fonts, ::testing::ContainsRegex("Courier +Type 1 +WinAnsi +no"))
      << fonts;
  EXPECT_EQ(fonts.find("DejaVu"), std::string::npos) << fonts;
}

TEST_F(PdfReportTest, AFontFileThatIsNoFontFallsBackToCourier) {
  MakeFile("broken.ttf", "not a TrueType font");
  WritePdf(GoldenPrinterBytes("sample-summary.txt"),
           Info((dir_ / "broken.ttf").string()));
  EXPECT_THAT(Fonts(), ::testing::ContainsRegex("Courier +Type 1"));
}

TEST_F(PdfReportTest, FooterNamesTheCaseInItsOwnLetters) {
  PdfInfo info = Info();
  info.case_name = "Müller";
  WritePdf(GoldenPrinterBytes("sample-summary.txt"), info);
  const auto pages = TextPages(Text());
  ASSERT_EQ(pages.size(), 1u);
  EXPECT_EQ(pages[0].back(), "Müller printed 12/13/2026 page 1 of 1");
}

// The parties the case's details name: a line of the footer of their own,
// below every line of the report.
TEST_F(PdfReportTest, FooterNamesTheParties) {
  PdfInfo info = Info();
  info.parties = "HIS is Jürgen Doe, HERS is Mary Doe";
  const std::string bytes = GoldenPrinterBytes("sample-summary.txt");
  WritePdf(bytes, info);
  const auto pages = TextPages(Text());
  ASSERT_EQ(pages.size(), 1u);
  std::vector<std::string> page = pages[0];
  ASSERT_GE(page.size(), 2u);
  EXPECT_EQ(page.back(), "SAMPLE printed 12/13/2026 page 1 of 1");
  page.pop_back();
  EXPECT_EQ(page.back(), "HIS is Jürgen Doe, HERS is Mary Doe");
  page.pop_back();
  EXPECT_EQ(page, TextLines(bytes, '\n'));
}

}  // namespace
}  // namespace halvero
