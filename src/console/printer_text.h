// The line printer as the reports see it: text placed by column on lines of
// 80 columns, collected as the exact bytes the printer receives. Lines end
// with CR LF; a form feed is character 12 followed by a line end. A text that
// would run past column 80 continues on the next printer line, as it does on
// the paper.
#ifndef HALVERO_CONSOLE_PRINTER_TEXT_H_
#define HALVERO_CONSOLE_PRINTER_TEXT_H_

#include <cstddef>
#include <string>
#include <string_view>

namespace halvero {

constexpr int kPrinterColumns = 80;
constexpr int kPrinterPageLines = 66;
constexpr char kFormFeed = '\f';

class PrinterText {
 public:
  // Without a line end.
  void Write(std::string_view text);
  // With a line end (CR LF).
  void WriteLine(std::string_view text = {});
  // Pads with spaces to `column` (1-80); a line that has passed it goes on
  // at that column of the next line.
  void Tab(int column);
  // Character 12 and a line end.
  void FormFeed();

  void Reserve(std::size_t bytes) { bytes_.reserve(bytes); }
  int column() const { return column_; }
  const std::string& bytes() const { return bytes_; }
  std::string Take() { return std::move(bytes_); }

 private:
  void EndLine();

  std::string bytes_;
  int column_ = 1;  // where the next character lands; 81 = past the edge
};

// The printer's own bytes at `at`: its line end (CR LF) and its form feed
// (character 12 before a line end). Every other byte, a control code in a
// label among them, is text on a line; only a label's own CR LF reads as a
// line end, as it does on the paper.
bool PrinterLineEndAt(std::string_view printer_bytes, std::size_t at);
bool PrinterFormFeedAt(std::string_view printer_bytes, std::size_t at);

// The printer bytes as UTF-8 text for people (a report's text file, a
// terminal): each character the glyph the screen shows for its code, control
// codes too (ESC as ←, BEL as •), so no label can drive a terminal; the
// printer's line ends become LF and its form feeds stay.
std::string PrinterTextForPeople(std::string_view printer_bytes);

}  // namespace halvero

#endif  // HALVERO_CONSOLE_PRINTER_TEXT_H_
