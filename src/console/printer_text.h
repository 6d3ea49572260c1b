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

// The printer bytes with Unix line ends (CR LF to LF), form feeds kept: the
// form of a report that is kept as a text file.
std::string UnixLineEnds(std::string_view printer_bytes);

}  // namespace halvero

#endif  // HALVERO_CONSOLE_PRINTER_TEXT_H_
