#include "console/printer_text.h"

#include <algorithm>

#include "console/cp437.h"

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

bool PrinterLineEndAt(std::string_view printer_bytes, std::size_t at) {
  return at + 1 < printer_bytes.size() && printer_bytes[at] == '\r' &&
         printer_bytes[at + 1] == '\n';
}

bool PrinterFormFeedAt(std::string_view printer_bytes, std::size_t at) {
  return at < printer_bytes.size() && printer_bytes[at] == kFormFeed &&
         PrinterLineEndAt(printer_bytes, at + 1);
}

std::string PrinterTextForPeople(std::string_view printer_bytes) {
  std::string out;
  out.reserve(printer_bytes.size() + printer_bytes.size() / 8);
  for (std::size_t i = 0; i < printer_bytes.size(); ++i) {
    if (PrinterLineEndAt(printer_bytes, i)) {
      out += '\n';
      ++i;
    } else if (PrinterFormFeedAt(printer_bytes, i)) {
      out += kFormFeed;
    } else {
      out += kCp437ToUtf8[static_cast<unsigned char>(printer_bytes[i])];
    }
  }
  return out;
}

}  // namespace halvero
