#include "console/pdf_report.h"

#include <hpdf.h>

#include <algorithm>
#include <cstdio>
#include <memory>

#include "console/cp437.h"
#include "console/printer_text.h"

namespace halvero {
namespace {

constexpr double kPageWidth = 612;  // US Letter in points
constexpr double kPageHeight = 792;
constexpr double kMargin = 36;  // half an inch
// 66 lines fill the height inside the margins; a monospace advance is about
// 0.6 of the size, so 80 columns take 525 of the 540 points across.
constexpr double kLeading = (kPageHeight - 2 * kMargin) / kPrinterPageLines;
constexpr double kFontSize = kLeading;
constexpr double kDescent = 0.25 * kFontSize;
// The footer sits in the bottom margin, clear of the printer's 66 lines.
constexpr double kFooterSize = 7;
constexpr double kFooterBaseline = 0.45 * kMargin;
constexpr std::size_t kFooterNameLength = 40;
// The parties' line, above the footer and still below the 66 lines.
constexpr double kPartiesBaseline = kFooterBaseline + 1.3 * kFooterSize;
constexpr std::size_t kPartiesLength = 120;

struct HpdfError {
  HPDF_STATUS code = HPDF_OK;
  HPDF_STATUS detail = 0;
};

void OnError(HPDF_STATUS code, HPDF_STATUS detail, void* data) {
  auto* e = static_cast<HpdfError*>(data);
  if (e->code == HPDF_OK) {
    e->code = code;
    e->detail = detail;
  }
}

struct DocDeleter {
  void operator()(HPDF_Doc d) const { HPDF_Free(d); }
};

// Courier in WinAnsiEncoding shows printable ASCII as it is; anything else a
// label may carry is shown as "?" rather than as a wrong glyph.
std::string PdfText(const std::string& line) {
  std::string out = line;
  while (!out.empty() && out.back() == ' ') out.pop_back();
  for (char& ch : out) {
    const auto u = static_cast<unsigned char>(ch);
    if (u < 32 || u > 126) ch = '?';
  }
  return out;
}

// The font the pages are set in, and how code-page-437 text reaches it.
struct ReportFont {
  HPDF_Font font = nullptr;
  bool unicode = false;  // the embedded TrueType font, fed UTF-8

  std::string Text(const std::string& cp437) const {
    if (!unicode) return PdfText(cp437);
    std::string trimmed = cp437;
    while (!trimmed.empty() && trimmed.back() == ' ') trimmed.pop_back();
    return Cp437ToUtf8(trimmed);
  }
};

// A font that cannot be read or parsed is no reason to give the report up:
// its error is cleared and Courier takes its place.
ReportFont LoadReportFont(HPDF_Doc d, const std::string& path,
                          HpdfError* error) {
  if (!path.empty()) {
    HPDF_UseUTFEncodings(d);
    const char* name = HPDF_LoadTTFontFromFile(d, path.c_str(), HPDF_TRUE);
    HPDF_Font font = name != nullptr ? HPDF_GetFont(d, name, "UTF-8") : nullptr;
    if (font != nullptr && error->code == HPDF_OK) return {font, true};
    HPDF_ResetError(d);
    *error = {};
  }
  return {HPDF_GetFont(d, "Courier", "WinAnsiEncoding"), false};
}

std::string PrintedDate(std::time_t t) {
  std::tm tm{};
  localtime_r(&t, &tm);
  char buf[32];
  std::strftime(buf, sizeof buf, "printed %m/%d/%Y", &tm);
  return buf;
}

// Case name at the left, the date in the middle, "page N of M" at the right.
void DrawFooter(HPDF_Page page, const ReportFont& font, const std::string& name,
                const std::string& parties, const std::string& date, int number,
                int count) {
  const double advance =
      HPDF_Font_GetUnicodeWidth(font.font, 'M') / 1000.0 * kFooterSize;
  auto put = [&](const std::string& cp437, double x,
                 double baseline = kFooterBaseline) {
    const std::string text = font.Text(cp437);
    if (!text.empty()) HPDF_Page_TextOut(page, x, baseline, text.c_str());
  };
  const std::string pages =
      "page " + std::to_string(number) + " of " + std::to_string(count);
  HPDF_Page_BeginText(page);
  HPDF_Page_SetFontAndSize(page, font.font, kFooterSize);
  put(name, kMargin);
  put(parties, kMargin, kPartiesBaseline);
  put(date, (kPageWidth - static_cast<double>(date.size()) * advance) / 2);
  put(pages,
      kPageWidth - kMargin - static_cast<double>(pages.size()) * advance);
  HPDF_Page_EndText(page);
}

HPDF_Date PdfDate(std::time_t t) {
  std::tm tm{};
  gmtime_r(&t, &tm);
  HPDF_Date d{};
  d.year = tm.tm_year + 1900;
  d.month = tm.tm_mon + 1;
  d.day = tm.tm_mday;
  d.hour = tm.tm_hour;
  d.minutes = tm.tm_min;
  d.seconds = tm.tm_sec;
  d.ind = 'Z';
  return d;
}

}  // namespace

std::vector<PrinterPage> PrinterPages(std::string_view bytes) {
  std::vector<PrinterPage> pages(1);
  std::string line;
  auto put_line = [&] {
    if (pages.back().size() == static_cast<std::size_t>(kPrinterPageLines)) {
      pages.emplace_back();
    }
    pages.back().push_back(line);
    line.clear();
  };
  for (std::size_t i = 0; i < bytes.size(); ++i) {
    if (PrinterLineEndAt(bytes, i)) {
      put_line();
      ++i;
    } else if (PrinterFormFeedAt(bytes, i)) {
      if (!line.empty()) put_line();
      pages.emplace_back();
    } else {
      line += bytes[i];
    }
  }
  if (!line.empty()) put_line();
  // The line end after the last form feed opens a page that stays blank.
  auto blank = [](const PrinterPage& p) {
    for (const std::string& l : p) {
      if (l.find_first_not_of(' ') != std::string::npos) return false;
    }
    return true;
  };
  while (pages.size() > 1 && blank(pages.back())) pages.pop_back();
  return pages;
}

bool PdfFromPrinterText(std::string_view printer_bytes, const PdfInfo& info,
                        std::string* pdf, std::string* err) {
  HpdfError error;
  std::unique_ptr<_HPDF_Doc_Rec, DocDeleter> doc(HPDF_New(OnError, &error));
  auto failed = [&](const char* what) {
    char buf[96];
    std::snprintf(buf, sizeof buf, "PDF %s failed (libharu error 0x%04X/%u)",
                  what, static_cast<unsigned>(error.code),
                  static_cast<unsigned>(error.detail));
    *err = buf;
    return false;
  };
  if (!doc) return failed("set-up");
  HPDF_Doc d = doc.get();
  HPDF_SetCompressionMode(d, HPDF_COMP_ALL);
  HPDF_SetInfoAttr(d, HPDF_INFO_TITLE, PdfText(info.title).c_str());
  HPDF_SetInfoAttr(d, HPDF_INFO_CREATOR, PdfText(info.creator).c_str());
  HPDF_SetInfoDateAttr(d, HPDF_INFO_CREATION_DATE, PdfDate(info.created));
  const ReportFont font = LoadReportFont(d, info.font_path, &error);
  if (error.code != HPDF_OK) return failed("set-up");

  // File names are UTF-8; through code page 437 the font has every glyph.
  std::string name = Utf8ToCp437(info.case_name);
  name.resize(std::min(name.size(), kFooterNameLength));
  std::string parties = Utf8ToCp437(info.parties);
  parties.resize(std::min(parties.size(), kPartiesLength));
  const std::string date = PrintedDate(info.created);
  const std::vector<PrinterPage> pages = PrinterPages(printer_bytes);
  for (std::size_t n = 0; n < pages.size(); ++n) {
    const PrinterPage& lines = pages[n];
    HPDF_Page page = HPDF_AddPage(d);
    HPDF_Page_SetWidth(page, kPageWidth);
    HPDF_Page_SetHeight(page, kPageHeight);
    HPDF_Page_BeginText(page);
    HPDF_Page_SetFontAndSize(page, font.font, kFontSize);
    for (std::size_t i = 0; i < lines.size(); ++i) {
      const std::string text = font.Text(lines[i]);
      if (text.empty()) continue;
      const double baseline = kPageHeight - kMargin -
                              static_cast<double>(i + 1) * kLeading + kDescent;
      HPDF_Page_TextOut(page, kMargin, baseline, text.c_str());
    }
    HPDF_Page_EndText(page);
    DrawFooter(page, font, name, parties, date, static_cast<int>(n + 1),
               static_cast<int>(pages.size()));
    if (error.code != HPDF_OK) return failed("page");
  }

  if (HPDF_SaveToStream(d) != HPDF_OK) return failed("save");
  pdf->clear();
  pdf->resize(HPDF_GetStreamSize(d));
  std::size_t got = 0;
  while (got < pdf->size()) {
    HPDF_UINT32 n = static_cast<HPDF_UINT32>(pdf->size() - got);
    const HPDF_STATUS s = HPDF_ReadFromStream(
        d, reinterpret_cast<HPDF_BYTE*>(pdf->data() + got), &n);
    got += n;
    if (s == HPDF_STREAM_EOF || n == 0) break;
    if (s != HPDF_OK) return failed("read-back");
  }
  pdf->resize(got);
  return true;
}

}  // namespace halvero
