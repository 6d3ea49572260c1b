#include "console/pdf_report.h"

#include <hpdf.h>

#include <cstdio>
#include <memory>

#include "console/printer_text.h"

namespace halvero {
namespace {

constexpr double kPageWidth = 612;  // US Letter in points
constexpr double kPageHeight = 792;
constexpr double kMargin = 36;  // half an inch
// 66 lines fill the height inside the margins; Courier's advance is 0.6 of
// its size, so 80 columns take 524 of the 540 points across.
constexpr double kLeading = (kPageHeight - 2 * kMargin) / kPrinterPageLines;
constexpr double kFontSize = kLeading;
constexpr double kDescent = 0.25 * kFontSize;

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
  for (char ch : bytes) {
    if (ch == '\r') continue;
    if (ch == '\n') {
      put_line();
    } else if (ch == kFormFeed) {
      if (!line.empty()) put_line();
      pages.emplace_back();
    } else {
      line += ch;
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
  HPDF_Font font = HPDF_GetFont(d, "Courier", "WinAnsiEncoding");
  if (error.code != HPDF_OK) return failed("set-up");

  for (const PrinterPage& lines : PrinterPages(printer_bytes)) {
    HPDF_Page page = HPDF_AddPage(d);
    HPDF_Page_SetWidth(page, kPageWidth);
    HPDF_Page_SetHeight(page, kPageHeight);
    HPDF_Page_BeginText(page);
    HPDF_Page_SetFontAndSize(page, font, kFontSize);
    for (std::size_t i = 0; i < lines.size(); ++i) {
      const std::string text = PdfText(lines[i]);
      if (text.empty()) continue;
      const double baseline = kPageHeight - kMargin -
                              static_cast<double>(i + 1) * kLeading + kDescent;
      HPDF_Page_TextOut(page, kMargin, baseline, text.c_str());
    }
    HPDF_Page_EndText(page);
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
