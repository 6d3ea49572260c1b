// A report's printer text as a PDF: the pages the line printer would fill
// (US Letter, 66 lines of 80 columns inside half-inch margins, Courier, a
// form feed or a 67th line starting the next page), built in memory through
// libharu.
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
// empty page after the last form feed is not counted.
using PrinterPage = std::vector<std::string>;
std::vector<PrinterPage> PrinterPages(std::string_view printer_bytes);

struct PdfInfo {
  std::string title;
  std::string creator;
  std::time_t created = 0;
};

// The PDF bytes in `pdf`; false with `err` saying why when libharu fails.
bool PdfFromPrinterText(std::string_view printer_bytes, const PdfInfo& info,
                        std::string* pdf, std::string* err);

}  // namespace halvero

#endif  // HALVERO_CONSOLE_PDF_REPORT_H_
