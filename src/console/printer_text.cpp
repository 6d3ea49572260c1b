#include "console/printer_text.h"

#include <algorithm>

namespace halvero {

void PrinterText::EndLine() {
  bytes_ += "\r\n";
  column_ = 1;
}

void PrinterText::Write(std::string_view text) {
  while (!text.empty()) {
    if (column_ > kPrinterColumns) EndLine();
    const std::size_t room =
        static_cast<std::size_t>(kPrinterColumns + 1 - column_);
    const std::size_t n = std::min(room, text.size());
    bytes_.append(text.substr(0, n));
    column_ += static_cast<int>(n);
    text.remove_prefix(n);
  }
}

void PrinterText::WriteLine(std::string_view text) {
  Write(text);
  EndLine();
}

void PrinterText::Tab(int column) {
  column = std::clamp(column, 1, kPrinterColumns);
  if (column_ > column) EndLine();
  bytes_.append(static_cast<std::size_t>(column - column_), ' ');
  column_ = column;
}

void PrinterText::FormFeed() {
  bytes_ += kFormFeed;
  EndLine();
}

std::string UnixLineEnds(std::string_view printer_bytes) {
  std::string out;
  out.reserve(printer_bytes.size());
  for (std::size_t i = 0; i < printer_bytes.size(); ++i) {
    if (printer_bytes[i] == '\r' && i + 1 < printer_bytes.size() &&
        printer_bytes[i + 1] == '\n') {
      continue;
    }
    out += printer_bytes[i];
  }
  return out;
}

}  // namespace halvero
