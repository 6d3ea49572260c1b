// A report's printer text as a PDF: the pages the line printer would fill
// (US Letter, 66 lines of 80 columns inside half-inch margins, a form feed
// or a 67th line starting the next page), each with a footer in the bottom
// margin, built in memory through libharu. The text is set in an embedded
// monospace TrueType font that has every code-page-437 glyph; without it,
// in the standard Courier, where only ASCII shows and the rest is "?".
#ifndef HALVERO_CONSOLE_PDF_REPORT_H_
#define HALVERO_CONSOLE_PDF_REPORT_H_

#include <ctime>
#include <string>
#include <string_view>
#include <vector>

namespace halvero {

// The printer text cut into pages of at most 66 lines, as the paper would
// come out: each form feed ends a page (what follows it on its line starts
// the next one), a page full at 66 lines goes on on the next, and the
// empty page after the last form feed is not counted. Line ends and form
// feeds are the printer's own (PrinterLineEndAt); a label's control codes
// stay in its line, to be shown as the screen's glyphs.
using PrinterPage = std::vector<std::string>;
std::vector<PrinterPage> PrinterPages(std::string_view printer_bytes);

// Debian's fonts-dejavu-core.
inline constexpr char kReportFontPath[] =
    "/usr/share/fonts/truetype/dejavu/DejaVuSansMono.ttf";

struct PdfInfo {
  std::string title;
  std::string creator;
  std::time_t created = 0;  // also the footer's date, in local time
  std::string case_name;    // the footer's; "" for a case never saved
  std::string parties;      // a footer line above it, UTF-8; "" none
  std::string font_path = kReportFontPath;
};

// The PDF bytes in `pdf`; false with `err` saying why when libharu fails.
bool PdfFromPrinterText(std::string_view printer_bytes, const PdfInfo& info,
                        std::string* pdf, std::string* err);

}  // namespace halvero

#endif  // HALVERO_CONSOLE_PDF_REPORT_H_
